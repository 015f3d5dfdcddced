// `nap check` (cmd_check.h). Each file is read through the filter once with the kernel's
// finding store listening; the findings are worded here (findings.cpp), the listing's
// operands decoded by the parser's own decoder.
#include "cli/cmd_check.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "Common/NAPDesc/operands.h"
#include "Common/NAPParser/instruction_table.h"
#include "cli/commands.h"
#include "cli/findings.h"
#include "cli/folder_options.h"
#include "cli/host_load.h"
#include "cli/input_walk.h"
#include "cli/json_objects.h"
#include "cli/plausible.h"
#include "cli/reading_option.h"

namespace napcli {

namespace {

// Reports what the parser found in each picture, as text or JSON, with an optional byte listing.
// RunCheck expands the arguments and calls CheckFile, which loads a picture while a
// FindingsListener is in scope and collects the result into a FileFindings. FileText or FileJson
// then words it, and Totals sums the counts over the run for the closing table and the exit
// status. Finding offsets index the source bytes, so the listing helpers need both. Rule numbers
// index perRule, and the loops over it start at 1.
struct Totals {
  std::array<int64_t, kRuleCount> perRule{};
  int files = 0;
  int clean = 0;
  int refused = 0;
};

void Out(const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

// Stops at length, at most or at the end of the bytes, whichever comes first. The dots appear only
// when most cut the range: length 3 with most 2 gives two pairs and " ...".
std::string HexBytes(const std::string& bytes, uint32_t offset, uint32_t length, size_t most) {
  std::string out;
  char two[4];
  for (uint32_t i = 0; i < length && i < most && offset + i < bytes.size(); ++i) {
    // Without the unsigned cast a byte from 0x80 up could be sign-extended and print as more than
    // two digits.
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[offset + i]));
    if (!out.empty()) out += ' ';
    out += two;
  }
  if (length > most) out += " ...";
  return out;
}

// Each operand byte gives a coordinate three bits, one of them in all being the sign, so a full
// unit is 2^(3*len-1). With len 3 that is 256, and v = 64 prints 0.2500. len has to be from 1 to
// 10 for the shift to fit an int.
std::string Fraction(int32_t v, int32_t len) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v / static_cast<double>(1 << (3 * len - 1)));
  return text;
}

// Whether operand k of an instruction is an absolute position.
bool IsAbsolute(const InstructionInfo& info, uint32_t k) {
  // With kFirst only the first point is a position and the later ones are displacements, so k must
  // count points from 0 within the instruction.
  return info.absolute == Absolute::kAll || (info.absolute == Absolute::kFirst && k == 0);
}

// The points of a listing record, one a line: the operand's bytes, its value in operand units
// and as a fraction of the unit screen (the measure the faithful reading draws in).
std::string ListedPoints(const std::string& bytes, const NapFinding& f) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const InstructionInfo& info = kInstructionTable[static_cast<size_t>(f.code & 0xFF)];
  const auto len = static_cast<uint32_t>(f.a);
  // The length includes the instruction's own byte. Callers must ensure f.length > 1 and f.a > 0:
  // a zero length would wrap here, and a zero operand size would keep the loop below from
  // advancing.
  const uint32_t operandBytes = f.length - 1;
  std::string out;
  char line[160];
  uint32_t k = 0;
  // Only whole operands are decoded. With length 8 and 3-byte operands there are 7 operand bytes:
  // points start at 0 and 3, and the loop ends at 6 with k = 2.
  for (uint32_t at = 0; at + len <= operandBytes; at += len, ++k) {
    const OperandValue v = DecodeOperandOfLength(data + f.offset + 1 + at, f.a);
    std::string hex = HexBytes(bytes, f.offset + 1 + at, len, 8);
    std::snprintf(line, sizeof line, "%8s  %-24s  %s (%d,%d) units  (%s,%s) of the screen\n", "",
                  hex.c_str(), IsAbsolute(info, k) ? "abs" : "rel", v.dx, v.dy,
                  Fraction(v.dx, f.a).c_str(), Fraction(v.dy, f.a).c_str());
    out += line;
  }
  // k now holds the number of whole points, so k * len is where the remainder starts; in the case
  // of 7 bytes by 3, one byte at 6.
  if (operandBytes % len != 0) {
    out += std::string(10, ' ') + HexBytes(bytes, f.offset + 1 + k * len, operandBytes % len, 8) +
           "  (a part of an operand)\n";
  }
  return out;
}

// What follows a listing record's name on its line: colour indexes, characters as text, the
// count of points (listed below it).
std::string ListedOperands(const std::string& bytes, const NapFinding& f) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // A negative a marks a run of characters. Such a record has no instruction byte, so its text
  // starts at the offset itself, and it must be handled before the table lookup.
  if (f.a < 0) {
    std::string text = "\"";
    for (uint32_t i = 0; i < f.length && f.offset + i < bytes.size(); ++i) {
      // The high bit is dropped before the test, so 0xC1 shows as A; control codes and 0x7F show
      // as a question mark.
      const char c = static_cast<char>(data[f.offset + i] & 0x7F);
      text += c >= 0x20 && c < 0x7F ? std::string(1, c) : "?";
    }
    return text + "\"";
  }
  const InstructionInfo& info = kInstructionTable[static_cast<size_t>(f.code & 0xFF)];
  // Also keeps the subtraction below from wrapping on a zero length.
  if (f.length <= 1) return "";
  const uint32_t operandBytes = f.length - 1;
  if (info.shape == OperandShape::kMulti && f.a > 0) {
    // The division drops a partial operand, which ListedPoints shows on a line of its own: 7 bytes
    // by 3 count as 2 points.
    const uint32_t points = operandBytes / static_cast<uint32_t>(f.a);
    return std::to_string(points) + (points == 1 ? " point" : " points") + ", " +
           std::to_string(f.a) + " bytes each";
  }
  // Here b, not a, is the size of one value in bytes. Each byte carries six bits, so b = 2 gives
  // indexes out of 4096, and 4 operand bytes hold two of them.
  if (info.shape == OperandShape::kSingle && f.b > 0) {
    std::string out = "index";
    const auto len = static_cast<uint32_t>(f.b);
    for (uint32_t at = 0; at + len <= operandBytes; at += len) {
      const int32_t value = DecodeSingleInRun(data, f.offset + 1 + at, f.b, f.b);
      out += " " + std::to_string(value);
    }
    return out + " (of " + std::to_string(1 << (6 * len)) + ")";
  }
  return "";
}

// Writes to standard output itself, so it has to run before RunCheck prints the file's findings if
// the listing is to come first.
void PrintListing(const std::string& label, const PictureSource& source,
                  const FileFindings& found) {
  std::string out = "# " + label + ": byte listing, " + ReadingInForce() +
                    " reading (offsets in decimal, bytes in hex)\n";
  char head[32];
  for (const NapFinding& f : found.listing) {
    std::snprintf(head, sizeof head, "%08u  ", f.offset);
    // A character run has no table entry of its own, so a is tested first. A null name in the
    // table means an instruction shown as passed over.
    const char* name =
        f.a < 0 ? "characters" : kInstructionTable[static_cast<size_t>(f.code & 0xFF)].name;
    std::string line = head;
    std::string hex = HexBytes(source.bytes, f.offset, f.length, 12);
    // Twelve bytes take 35 characters and the dots 4 more, so 39 at most fit the 40 columns. The
    // resize only pads and never cuts.
    hex.resize(hex.size() < 40 ? 40 : hex.size(), ' ');
    line += hex + "  ";
    std::string title = name != nullptr ? name : "(passed over)";
    title.resize(title.size() < 24 ? 24 : title.size(), ' ');
    // Operands may be an empty string, which would leave the title's padding at the line's end;
    // the loop after this strips it.
    line += title + "  " + ListedOperands(source.bytes, f);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    const InstructionInfo& info = kInstructionTable[static_cast<size_t>(f.code & 0xFF)];
    // This test supplies what ListedPoints relies on: a positive operand size and at least one
    // operand byte. It also keeps out character runs, whose a is negative.
    if (f.a > 0 && f.length > 1 && info.shape == OperandShape::kMulti) {
      out += ListedPoints(source.bytes, f);
    }
  }
  Out(out);
}

// Errors outrank warnings. Findings of any other severity still give "clean", so that word does
// not mean the list of findings is empty.
const char* Result(const FileFindings& found) {
  if (found.errors > 0) return "errors";
  for (const NapFinding& f : found.findings) {
    if (RuleSeverity(f.rule) == kFindingWarning) return "warnings";
  }
  return "clean";
}

// The listing as a JSON array: offset, length, name (null for bytes without one) and bytes.
std::string ListingJson(const PictureSource& source, const FileFindings& found) {
  std::string out = "[";
  for (const NapFinding& f : found.listing) {
    // The opening bracket alone makes the size 1, so a comma is added from the second record on.
    if (out.size() > 1) out += ',';
    const char* name =
        f.a < 0 ? "characters" : kInstructionTable[static_cast<size_t>(f.code & 0xFF)].name;
    out += "{\"offset\":" + std::to_string(f.offset) + ",\"length\":" + std::to_string(f.length) +
           ",\"name\":";
    if (name != nullptr) {
      AppendJsonString(out, name);
    } else {
      out += "null";
    }
    out += ",\"bytes\":";
    // Passing the length as the limit as well means the bytes are never shortened, unlike the 12
    // shown in the text listing.
    AppendJsonString(out, HexBytes(source.bytes, f.offset, f.length, f.length));
    out += '}';
  }
  return out + "]";
}

// listing must be finished JSON or empty, as it is inserted without escaping. A file with no
// records still passes "[]", which is not empty, so the key appears whenever --list was given.
std::string FileJson(const std::string& label, const FileFindings& found,
                     const std::string& listing) {
  std::string out = "{\"file\":";
  AppendJsonString(out, label);
  out += ",\"reading\":";
  AppendJsonString(out, ReadingInForce());
  out += ",\"bytes\":" + std::to_string(found.fileLength);
  out += ",\"passed_over\":" + std::to_string(found.bytesPassedOver);
  out += ",\"result\":\"" + std::string(Result(found)) + "\",\"findings\":[";
  bool first = true;
  for (const NapFinding& f : found.findings) {
    if (!first) out += ',';
    first = false;
    // Rule and severity names go in unescaped and so must hold no quotes or backslashes; the free
    // wording goes through AppendJsonString.
    out += "{\"offset\":" + std::to_string(f.offset) + ",\"length\":" + std::to_string(f.length) +
           ",\"rule\":\"" + RuleName(f.rule) + "\",\"severity\":\"" +
           SeverityName(RuleSeverity(f.rule)) + "\",\"code\":" + std::to_string(f.code) +
           ",\"words\":";
    AppendJsonString(out, FindingWords(f));
    out += '}';
  }
  out += "],";
  if (!listing.empty()) out += "\"listing\":" + listing + ",";
  out += "\"counts\":{";
  first = true;
  for (int32_t r = 1; r < kRuleCount; ++r) {
    // Rules without findings are left out, which is why the comma needs a flag here rather than a
    // test on r.
    if (found.perRule[static_cast<size_t>(r)] == 0) continue;
    if (!first) out += ',';
    first = false;
    out += "\"" + std::string(RuleName(r)) +
           "\":" + std::to_string(found.perRule[static_cast<size_t>(r)]);
  }
  return out + "}}\n";
}

std::string FileText(const std::string& label, const FileFindings& found) {
  std::string out;
  for (const NapFinding& f : found.findings) {
    out += label + ":" + std::to_string(f.offset) + ": " + RuleName(f.rule) + ": " +
           FindingWords(f) + "\n";
  }
  int32_t errors = 0;
  int32_t warnings = 0;
  for (int32_t r = 1; r < kRuleCount; ++r) {
    const int32_t n = found.perRule[static_cast<size_t>(r)];
    if (RuleSeverity(r) == kFindingError) errors += n;
    if (RuleSeverity(r) == kFindingWarning) warnings += n;
  }
  // Truncated, not rounded: 199 of 200 bytes is 99.5 and prints 99, so 100 means every byte. The
  // double factor avoids integer overflow, and an empty file gives 0 instead of a division by
  // zero.
  const int percent =
      found.fileLength > 0 ? static_cast<int>(100.0 * found.bytesPassedOver / found.fileLength) : 0;
  out += label + ": result: " + Result(found) + " (" + std::to_string(errors) + " errors, " +
         std::to_string(warnings) + " warnings; " + std::to_string(found.bytesPassedOver) + " of " +
         std::to_string(found.fileLength) + " bytes passed over, " + std::to_string(percent) +
         " %)\n";
  return out;
}

std::string TotalsText(const Totals& t) {
  std::string out = "# " + std::to_string(t.files) + " files: " + std::to_string(t.clean) +
                    " without error-class findings, " + std::to_string(t.refused) +
                    " could not be read\n# rule                        class     findings\n";
  char line[96];
  // Every rule gets a row, even at zero, so tables from different runs line up row by row.
  for (int32_t r = 1; r < kRuleCount; ++r) {
    std::snprintf(line, sizeof line, "# %-28s %-8s %9lld\n", RuleName(r),
                  SeverityName(RuleSeverity(r)),
                  static_cast<long long>(t.perRule[static_cast<size_t>(r)]));
    out += line;
  }
  return out;
}

std::string TotalsJson(const Totals& t) {
  std::string out = "{\"totals\":{\"files\":" + std::to_string(t.files) +
                    ",\"clean\":" + std::to_string(t.clean) +
                    ",\"refused\":" + std::to_string(t.refused) + ",\"counts\":{";
  for (int32_t r = 1; r < kRuleCount; ++r) {
    // No rule is skipped in this loop, so r > 1 is enough to place the commas.
    if (r > 1) out += ',';
    out += "\"" + std::string(RuleName(r)) +
           "\":" + std::to_string(t.perRule[static_cast<size_t>(r)]);
  }
  return out + "}}}\n";
}

// Shares the "file" and "result" keys with FileJson, so a reader of the output can tell the two
// kinds of object apart by the result.
std::string FailureJson(const std::string& label, const std::string& error) {
  std::string out = "{\"file\":";
  AppendJsonString(out, label);
  out += ",\"result\":\"refused\",\"error\":";
  AppendJsonString(out, error);
  return out + "}\n";
}

// One file: false when it could not be read (error holds why).
// listing: with --list --json, the listing's JSON array.
bool CheckFile(const CheckCommand& command, const std::string& path, FileFindings& found,
               std::string& listing, std::string& error) {
  PictureSource source;
  std::vector<std::string> warnings;
  if (!ReadPicture(path, command.force, source, warnings, error)) return false;
  // Read warnings go to standard error only; they are not part of the report or of its counts.
  for (const std::string& w : warnings) ReportError(path, "warning: " + w);
  Drawing drawing;
  if (!drawing.Init(error)) return false;
  {
    // The listener has to exist before the load and be collected before its scope closes. It is
    // told whether a listing is wanted, as only --list uses one.
    FindingsListener listener(command.list);
    int32_t result = 0;
    std::string loadError;
    (void)VectorLoad(source, drawing, result, loadError);   // findings tell of an early stop
    listener.Collect(static_cast<uint32_t>(source.bytes.size()), found);
  }
  // The text listing is printed at once, while the JSON one is handed back, because it must sit
  // inside the single object that FileJson builds.
  if (command.list && !command.json) PrintListing(path, source, found);
  if (command.list && command.json) listing = ListingJson(source, found);
  return true;
}

}  // namespace

// The options are bound to the fields of command by reference and filled when app parses, so
// command must outlive the parsing.
CLI::App* AddCheckCommand(CLI::App& app, CheckCommand& command) {
  CLI::App* cmd = app.add_subcommand(
      "check",
      "Tell what each file does that a terminal would not: every byte passed over or "
      "refused and every rule of NAPLPS it breaks, one line 'FILE:OFFSET: RULE: words' each, "
      "a result line per file and, for several files, counts per rule. Exit 0 when no file "
      "has an error-class finding, 1 when one has (or cannot be read), 2 when nothing could "
      "be checked. The JSON schema of --json is docs/schema/check.schema.json.");
  cmd->add_option("FILE", command.inputs, "Files, or folders of .nap files")->required();
  cmd->add_flag("--json", command.json, "One JSON object per file, then the totals");
  cmd->add_flag("--list", command.list,
                "The byte listing as well: each instruction's offset, bytes, name and "
                "operands (in units, and as fractions of the unit screen); with --json, "
                "each file's \"listing\" array");
  AddFolderOptions(cmd, command.walk);
  cmd->add_flag("--force", command.force, kForceReadHelp);
  return cmd;
}

int RunCheck(const CheckCommand& command) {
  int folderStatus = kExitOk;   // a folder without pictures is reported; the files decide the exit
  const std::vector<std::string> inputs = ExpandFolders(command.inputs, command.walk, folderStatus);
  if (inputs.empty()) {
    ReportError("", "no pictures to check");
    return kExitUsage;
  }
  Totals totals;
  for (const std::string& path : inputs) {
    FileFindings found;
    std::string listing;
    std::string error;
    // Counted before the attempt, so files includes the refused ones; the exit status compares
    // against this number.
    ++totals.files;
    if (!CheckFile(command, path, found, listing, error)) {
      ++totals.refused;
      ReportError(path, error);
      // A refused file is named on both streams, so that standard output still has a result for
      // every file.
      Out(command.json ? FailureJson(path, error)
                       : path + ": result: refused (" + error + ")\n");
      continue;
    }
    // Warnings do not matter here: a file whose own result is "warnings" still adds to this count.
    if (found.errors == 0) ++totals.clean;
    for (int32_t r = 1; r < kRuleCount; ++r) {
      totals.perRule[static_cast<size_t>(r)] += found.perRule[static_cast<size_t>(r)];
    }
    Out(command.json ? FileJson(path, found, listing) : FileText(path, found));
  }
  if (inputs.size() > 1) Out(command.json ? TotalsJson(totals) : TotalsText(totals));
  if (std::fflush(stdout) != 0) {
    ReportError("", "cannot write to standard output");
    return kExitFailed;
  }
  // Must come before the next test. Of three files, three refused give kExitUsage, while one
  // refused and two without errors give kExitFailed, since clean is 2 and files is 3.
  if (totals.refused == totals.files) return kExitUsage;
  return totals.clean == totals.files ? kExitOk : kExitFailed;
}

}  // namespace napcli
