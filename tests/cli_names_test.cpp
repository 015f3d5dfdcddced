// Output names and formats, and the plausibility check of nap's inputs.
#include <string>

#include <gtest/gtest.h>

#include "cli/output_name.h"
#include "cli/plausible.h"

namespace {

using napcli::OutputFormat;

// Three table-driven tests check the decisions nap takes before it converts anything: which format
// to write, what to call the output, and whether the input bytes could be NAPLPS at all. Each test
// walks its own table and hands every row to the function under test, with a trace naming the row
// so that a failure can be placed. Rows share no state, so they can be added or reordered freely.
struct FormatCase {
  const char* format;   // --format
  const char* output;   // -o
  bool frames;
  bool svgCommand;
  OutputFormat want;    // kNone: refused
  const char* words;    // in the error when refused
};

TEST(CliNames, SettlesTheFormat) {
  // An explicit format makes "-" or a name without an extension acceptable; otherwise the
  // extension decides, and a contradiction is refused. Only a dot in the last path component
  // counts: "dir.v2/a.svg" is SVG, but "dir.v2/noext" has no extension.
  const FormatCase cases[] = {
      {"", "", false, false, OutputFormat::kPng, ""},
      {"", "a.png", false, false, OutputFormat::kPng, ""},
      {"", "a.PNG", false, false, OutputFormat::kPng, ""},
      {"", "a.svg", false, false, OutputFormat::kSvg, ""},
      {"", "a.webp", true, false, OutputFormat::kWebp, ""},
      {"", "", true, false, OutputFormat::kWebp, ""},
      {"", "-", false, false, OutputFormat::kPng, ""},
      {"svg", "-", false, false, OutputFormat::kSvg, ""},
      {"webp", "-", true, false, OutputFormat::kWebp, ""},
      {"png", "noext", false, false, OutputFormat::kPng, ""},
      {"", "", false, true, OutputFormat::kSvg, ""},
      {"", "b.svg", false, true, OutputFormat::kSvg, ""},
      {"", "dir.v2/a.svg", false, false, OutputFormat::kSvg, ""},
      {"", "a.jpg", false, false, OutputFormat::kNone, "nap does not write JPEG"},
      {"", "a.webp", false, false, OutputFormat::kNone, "give --frames N"},
      {"", "a.png", true, false, OutputFormat::kNone, "--frames makes an animated WebP"},
      {"", "noext", false, false, OutputFormat::kNone, "must end in .png, .webp or .svg"},
      {"", "dir.v2/noext", false, false, OutputFormat::kNone, "must end in .png"},
      {"png", "a.svg", false, false, OutputFormat::kNone, "the name says SVG but --format says PNG"},
      {"gif", "-", false, false, OutputFormat::kNone, "--format 'gif' is not png, webp or svg"},
      {"", "a.png", false, true, OutputFormat::kNone, "but nap svg writes SVG"},
      {"webp", "-", false, false, OutputFormat::kNone, "give --frames N"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.output);
    napcli::FormatRequest request{c.format, c.output, c.frames, c.svgCommand};
    // Starting from kNone means a success that never sets the format fails the comparison below.
    OutputFormat format = OutputFormat::kNone;
    std::string error;
    const bool ok = napcli::SettleFormat(request, format, error);
    // Stops the test on a wrong verdict, because the checks below choose their branch by it.
    ASSERT_EQ(ok, c.want != OutputFormat::kNone) << error;
    if (ok) {
      EXPECT_EQ(format, c.want);
    }
    if (!ok) {
      EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
  }
}

// The two naming rules part only on an extension other than .nap: "BY00A10M.LDR_478" becomes
// "BY00A10M.png" beside the input, but keeps its extension as "BY00A10M.LDR_478.png" in a batch.
struct NameCase {
  const char* input;
  OutputFormat format;
  const char* beside;   // OutputBeside
  const char* batch;    // BatchOutputName
};

TEST(CliNames, OutputNames) {
  // The .nap match ignores case, and the leading dot of ".hidden" does not start an extension.
  const NameCase cases[] = {
      {"a.nap", OutputFormat::kPng, "a.png", "a.png"},
      {"pics/a.NAP", OutputFormat::kSvg, "pics/a.svg", "pics/a.svg"},
      {"BY00A10M.LDR_478", OutputFormat::kPng, "BY00A10M.png", "BY00A10M.LDR_478.png"},
      {"noext", OutputFormat::kWebp, "noext.webp", "noext.webp"},
      {"dir.v2/noext", OutputFormat::kPng, "dir.v2/noext.png", "dir.v2/noext.png"},
      {".hidden", OutputFormat::kPng, ".hidden.png", ".hidden.png"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(napcli::OutputBeside(c.input, c.format), c.beside);
    EXPECT_EQ(napcli::BatchOutputName(c.input, c.format), c.batch);
  }
}

struct PlausibleCase {
  const char* name;
  // A std::string rather than a char pointer, since several samples contain zero bytes that would
  // end a C string early.
  std::string bytes;
  const char* whatItIs;   // "" when plausible
};

TEST(CliNames, PlausibilityOfTheBytes) {
  // Samples with embedded zeros pass their length explicitly. "\x7f" and "ELF" are separate
  // literals because E is a hex digit and would join the escape. Zeros are tolerated up to a
  // point: 100 of 102 bytes are refused, 10 of 14 are not.
  const PlausibleCase cases[] = {
      {"empty", "", "empty file"},
      {"PNG", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "looks like PNG"},
      {"ELF", std::string("\x7f" "ELF\x02\x01\x01\0", 8), "looks like an ELF program"},
      {"GIF", "GIF89a....", "looks like GIF"},
      {"JPEG", "\xff\xd8\xff\xe0", "looks like JPEG"},
      {"ZIP", std::string("PK\x03\x04\x14\0", 6), "looks like a ZIP archive"},
      {"text", "Hello, world.\nA README file.\n", "looks like text"},
      {"zeros", std::string(100, '\0') + "ab", "mostly zero bytes"},
      {"one text run", "\x0f" "cut off", ""},
      {"set colour and a line", "\x3c\x7f\x7f\x7f\x29\x40\x40\x48\x4f\x40\x40", ""},
      {"8-bit opcodes", "\xa1\xc8\xc0\xc0\xbc\xff", ""},
      {"short text without a line end", "(@@@", ""},
      {"a little zero fill", std::string("\x3c\x7f\x7f\x7f", 4) + std::string(10, '\0'), ""},
  };
  for (const PlausibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whatItIs;
    const bool plausible = napcli::LooksLikeNaplps(c.bytes, whatItIs);
    EXPECT_EQ(plausible, std::string(c.whatItIs).empty());
    if (!plausible) {
      // The description must match in full, unlike the error fragments above.
      EXPECT_EQ(whatItIs, c.whatItIs);
    }
  }
}

}  // namespace
