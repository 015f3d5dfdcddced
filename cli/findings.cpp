/*
 * Turns the filter's numbered findings into sentences, totals and a verdict on whether a file
 * reads as NAPLPS. A FindingsListener switches the recording on, a load fills it, and Collect
 * copies it out before the listener ends. VerdictScope::Finish draws warnings from such a copy for
 * a file already loaded, while SampleLooksLikeNaplps loads just the first bytes by itself and
 * refuses input with too large a share of foreign bytes or with the look of random data. Wording,
 * severity and counts all hang on the rule number.
 */
#include "cli/findings.h"

#include <cmath>
#include <cstdio>

#include "Common/NAPParser/instruction_table.h"
#include "cli/host_load.h"
#include "platform/vextrel_findings.h"

namespace napcli {

namespace {

std::string Hex(int32_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(b & 0xFF));
  return text;
}

// "LINE ABS (0xA8)", or the byte alone when it has no name.
std::string Named(int32_t code) {
  if (code < 0 || code > 0xFF) return "the byte";
  const char* name = kInstructionTable[static_cast<size_t>(code)].name;
  return name != nullptr ? std::string(name) + " (" + Hex(code) + ")" : Hex(code);
}

// The position is the code DefinitionName receives, so the order is fixed, and the upper bound of
// 5 there has to grow with the list.
constexpr const char* kDefinitionNames[] = {"DEF MACRO", "DEFP MACRO", "DEFT MACRO",
                                            "DEF DRCS", "DEF TEXTURE", "END"};

const char* DefinitionName(int32_t code) {
  return code >= 0 && code <= 5 ? kDefinitionNames[code] : "a definition";
}

// The switch compares the whole value, not its separate bits: 1 and 2 have words of their own, but
// 3 gives "limit 3 met".
std::string LimitWords(int32_t bit) {
  switch (bit) {
    case 1: return "a macro body longer than 4096 bytes is not kept";
    case 2: return "the macro store's 65536 bytes are full: a body is not kept";
    case 4: return "macros nest deeper than 16";
    case 8: return "4 000 000 bytes run from macro bodies: the walk stops here";
    case 16: return "the drawing's object allowance is spent: nothing more is drawn";
    case 256: return "DRCS bodies test more than 4 000 000 cells: the rest are not drawn";
    case 512: return "DRCS characters show more than 4 000 000 runs: the rest are not shown";
    case 1024:
      return "the file's allowance of hatch boxes is spent: later hatched shapes show no hatching";
    case 2048:
      return "pattern fills would pass the object allowance: they are drawn without their pattern";
    case 4096: return "a pattern fill of more than 65536 boxes is drawn without its pattern";
    case 8192: return "the blink phases' repaints are spent: later phases are not drawn";
    case 16384: return "the load's work budget is spent: the walk stops here, the picture as far as it went";
    default: return "limit " + std::to_string(bit) + " met";
  }
}

// a is the reading chosen, 2 for Prodigy, and b the reason for it; a reason outside the three
// guesses is worded as a request.
std::string ProfileWords(const NapFinding& f) {
  std::string words =
      f.a == 2 ? "drawn for Prodigy's reception system" : "drawn as plain NAPLPS";
  switch (f.b) {
    case kGuessProdigyObject: return words + ": the file is a Prodigy object";
    case kGuessProdigyOpening:
      return words + ": the page opens as Prodigy's pages do (NSR, then an 8-bit picture opcode)";
    case kGuessNoProdigySigns: return words + ": nothing marks a Prodigy page";
    default: return words + ": as asked";
  }
}

// The Shannon entropy of the bytes' values.
double BitsPerByte(const std::string& bytes) {
  // Two values equally common give 1 bit, all 256 equally common give 8, a single repeated value
  // 0. Empty input gives 0 too: no count is above zero, so nothing is divided by n.
  std::array<uint32_t, 256> counts{};
  for (unsigned char c : bytes) ++counts[c];
  double bits = 0;
  const auto n = static_cast<double>(bytes.size());
  for (uint32_t c : counts) {
    // Values that do not occur are left out, as log2(0) is minus infinity and zero times that is
    // not a number.
    if (c != 0) bits -= (c / n) * std::log2(c / n);
  }
  return bits;
}

}  // namespace

const char* RuleName(int32_t rule) {
  return rule >= 0 && rule < kRuleCount ? kNapRules[rule].name : "unknown";
}

// A number outside the table counts as a note, so an unknown rule does not add to the errors.
int32_t RuleSeverity(int32_t rule) {
  return rule >= 0 && rule < kRuleCount ? kNapRules[rule].severity : kFindingNote;
}

const char* SeverityName(int32_t severity) {
  return severity == kFindingError ? "error" : severity == kFindingWarning ? "warning" : "note";
}

// The sentence leaves out the finding's offset. a and b change meaning from rule to rule, and in
// several rules a negative a stands for a byte that was not there.
std::string FindingWords(const NapFinding& f) {
  const std::string bytes = std::to_string(f.length) + (f.length == 1 ? " byte" : " bytes");
  switch (f.rule) {
    case kRuleOperandsWithoutOpcode:
      return bytes + " of operands with no instruction before them, passed over";
    case kRulePassedOver: return Named(f.code) + " passed over (" + bytes + ")";
    case kRuleNotInReading:
      return Named(f.code) + " is not carried out in this reading (" + bytes + " passed over)";
    case kRuleTruncatedInstruction:
      return Named(f.code) + " has " + std::to_string(f.a) + " operand bytes; its operands take " +
             std::to_string(f.b) + " each and it needs more";
    case kRuleEndsInsideInstruction:
      return "the file ends inside " + Named(f.code) + " (" + std::to_string(f.a) +
             " operand bytes, " + std::to_string(f.b) + " to an operand)";
    case kRuleOffScreen:
      return Named(f.code) + " puts a point at (" + std::to_string(f.a) + ", " +
             std::to_string(f.b) + ") units, off the unit screen";
    case kRuleTruncatedEscape: return "ESC without its final byte (" + bytes + ")";
    case kRuleNullDesignation: return "a character set designated as the empty set (final 0x7E)";
    case kRuleSetNotDrawn:
      return std::string(f.b == 1 ? "a multi-byte set (JIS or the like)"
                                  : "the set of final " + Hex(f.a)) +
             " is designated; this reading cannot draw it (its characters show as boxes)";
    case kRuleDanglingShift: return Named(f.code) + " (single shift) with no character after it";
    case kRuleUndefinedMacro: return "macro " + Hex(f.a) + " is called but never defined";
    case kRuleMacroTooDeep: return "macros call one another deeper than 16: the call does nothing";
    case kRuleUnterminatedDefinition:
      return std::string(DefinitionName(f.a)) + " runs to the end of the file without END";
    case kRuleBadDefinition:
      return std::string(DefinitionName(f.b)) +
             (f.a < 0 ? " has no name byte" : " names " + Hex(f.a) + ", not a name it can take");
    case kRuleBadTexture:
      return f.a < 0 ? "TEXTURE without its operand" : "TEXTURE's mask size is cut short";
    case kRuleUndefinedPattern:
      return "TEXTURE selects pattern " + std::string(1, static_cast<char>('A' + (f.a & 3))) +
             ", which no DEF TEXTURE has defined yet";
    case kRuleUndefinedDrcs: return "DRCS character " + Hex(f.a) + " is drawn but never defined";
    case kRuleBadRepeat:
      return f.a < 0 ? "REPEAT without its count byte"
                     : "REPEAT with no character before it to repeat";
    case kRuleVertexOverflow:
      return "a pattern's polygon has " + std::to_string(f.a) + " vertices; " +
             std::to_string(f.b) +
             " are kept";
    case kRuleColorBeyondMap:
      return "colour index " + std::to_string(f.a) + " is finer than the map's " +
             std::to_string(f.b) + " entries: an entry the map does not have";
    case kRuleLimitMet: return LimitWords(f.a);
    case kRuleObjectFraming:
      // b is the declared length when the file is too short, but the place where the object ends
      // when bytes follow it; length then counts those extra bytes.
      return f.a == kFramingCutShort
                 ? "the Prodigy object declares " + std::to_string(f.b) +
                       " bytes; the file ends first"
                 : "the Prodigy object ends at byte " + std::to_string(f.b) + "; " + bytes +
                       " follow it";
    case kRuleProfileGuessed: return ProfileWords(f);
    case kRuleNoOperands: return Named(f.code) + " has no operands: it does nothing";
    default: return "rule " + std::to_string(f.rule);
  }
}

// Recording runs from here to the destructor, so the load must fall between the two and Collect
// must come before the end. The byte listing is recorded only on request.
FindingsListener::FindingsListener(bool listing) {
  VxFindingsListen(kVxListenFindings | (listing ? kVxListenListing : 0));
}

FindingsListener::~FindingsListener() { VxFindingsListen(0); }

void FindingsListener::Collect(uint32_t fileLength, FileFindings& out) const {
  out = FileFindings{};
  out.fileLength = fileLength;
  const int32_t count = VxFindingsCount();
  for (int32_t i = 0; i < count; ++i) {
    NapFinding f{};
    if (VxFindingAt(i, &f) != 1) continue;
    if (f.rule == kRuleListed) {
      out.listing.push_back(f);
      continue;
    }
    out.findings.push_back(f);
    // All three rules count as passed over, but an instruction this reading does not carry out is
    // still NAPLPS. With 10 stray bytes and a 5-byte instruction not carried out, bytesPassedOver
    // is 15 and bytesNotNaplps 10.
    if (f.rule == kRuleOperandsWithoutOpcode || f.rule == kRulePassedOver ||
        f.rule == kRuleNotInReading) {
      out.bytesPassedOver += f.length;
      if (f.rule != kRuleNotInReading) out.bytesNotNaplps += f.length;
    }
  }
  for (int32_t r = 1; r < kRuleCount; ++r) {
    out.perRule[static_cast<size_t>(r)] = VxFindingsOfRule(r);
    if (RuleSeverity(r) == kFindingError) out.errors += out.perRule[static_cast<size_t>(r)];
  }
}

void AddVerdictWarnings(const FileFindings& found, std::vector<std::string>& warnings) {
  for (const NapFinding& f : found.findings) {
    if (f.rule == kRuleEndsInsideInstruction) {
      warnings.push_back("the file ends inside an instruction at byte " +
                         std::to_string(f.offset) + ": it may be cut short");
      break;
    }
  }
  // An empty file is ruled out first because the percentage divides by the length. The share is
  // compared unrounded, while the printed figure drops its fraction: 129 of 1000 bytes reads as 12
  // %.
  if (found.fileLength > 0 &&
      static_cast<double>(found.bytesPassedOver) > kWarnPassedShare * found.fileLength) {
    const int percent = static_cast<int>(100.0 * found.bytesPassedOver / found.fileLength);
    warnings.push_back(std::to_string(percent) + " % of the bytes are passed over");
  }
  if (found.errors > 0) {
    warnings.push_back(std::to_string(found.errors) + " error-class " +
                       (found.errors == 1 ? "finding" : "findings") +
                       " (nap check lists them)");
  }
}

void ReportWarnings(const std::string& file, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    const std::string line = "nap: " + file + ": warning: " + warning + "\n";
    std::fputs(line.c_str(), stderr);
  }
}

// Call it after the load and while the scope lives, since it reads what the listener gathered. The
// returned error count leaves it to the caller what the errors mean for the file.
int32_t VerdictScope::Finish(const PictureSource& source, std::vector<std::string>& warnings,
                             bool nameLimits) const {
  FileFindings found;
  listener_.Collect(static_cast<uint32_t>(source.bytes.size()), found);
  AddVerdictWarnings(found, warnings);
  for (const NapFinding& f : found.findings) {
    if (nameLimits && (f.rule == kRuleLimitMet || f.rule == kRuleMacroTooDeep)) {
      warnings.push_back("limit met: " + LimitWords(f.a));
    }
  }
  return found.errors;
}

bool SampleLooksLikeNaplps(const PictureSource& source, std::string& whatItIs) {
  PictureSource sample;
  sample.label = source.label;
  sample.filterName = source.filterName;
  const size_t take = source.bytes.size() < kSampleBytes ? source.bytes.size() : kSampleBytes;
  sample.bytes.assign(source.bytes, 0, take);
  FileFindings found;
  {
    // The listener has to exist before the load. The block ends it and the sample's drawing as
    // soon as found holds the copy.
    FindingsListener listener;
    Drawing drawing;
    std::string error;
    int32_t result = 0;
    if (!drawing.Init(error)) return true;   // no verdict without a drawing: read on
    (void)VectorLoad(sample, drawing, result, error);
    listener.Collect(static_cast<uint32_t>(take), found);
  }
  // An empty file is let through, and the divisions by take below need it above zero.
  if (take == 0) return true;
  // The share is tested only on samples of some size, since in a short one a few bytes weigh a
  // lot: 3 of 6 are already 50 %.
  if (take >= kShareSampleMinimum &&
      static_cast<double>(found.bytesNotNaplps) > kRefusePassedShare * take) {
    const int percent = static_cast<int>(100.0 * found.bytesNotNaplps / take);
    whatItIs = std::to_string(percent) + " % of the first " + std::to_string(take) +
               " bytes are not NAPLPS";
    return false;
  }
  // Bytes as even as random data that break rule after rule: drawn pages are far less even
  // (at most 6.7 bits a byte over the corpus) and break a rule a few times at most.
  const double bits = BitsPerByte(sample.bytes);
  // Errors are scaled to 1024 bytes so that one threshold fits samples of different sizes: 6 in
  // 2048 bytes count as 3.
  const double perKilobyte = found.errors * 1024.0 / static_cast<double>(take);
  // Both signs are required. A sample of n bytes cannot exceed log2(n) bits a byte, so 64 bytes
  // give at most 6 however random they are.
  if (bits > kRandomBitsPerByte && perKilobyte > kRandomErrorsPerKilobyte) {
    char words[160];
    std::snprintf(words, sizeof words,
                  "its bytes look random: %.2f bits a byte, %d rule breaks in the first %zu bytes",
                  bits, found.errors, take);
    whatItIs = words;
    return false;
  }
  return true;
}

}  // namespace napcli
