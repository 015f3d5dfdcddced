// Hostile requests and files: absurd raster sizes, empty and one-byte files, every prefix of
// crafted and real files, random bit flips, callbacks that stop anywhere, odd names, huge
// character fields and pen widths, kernel results other than 1 and short reads. Whatever comes
// in, a call returns the result owed for it and leaves no block behind; the sanitizer builds
// catch any read or write outside a block on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Common/nap_status.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

// Crafted files that between them use every instruction family, both codings and text.
const char* const kCrafted[] = {
    "3C 7F 7F 7F 29 40 49 40 09 41 42 0E 35 40 41 40 40 48 40",
    "21 48 40 40 24 40 40 40 31 59 7C 7C 2A 48 48 48 41 41 41 37 44 44 44 41 40 40 40 41 40",
    "24 48 48 48 2C 78 78 72 78 70 60 2E 40 48 46 78 78 72 78 70 60 2D 40 4A 54 2F 7A 40 40",
    "3E 41 3C 7F 7F 7F 3E 45 3C 60 60 60 3E 41 22 40 40 40 48 48 0F 41 0D 0A 42 8F 43 1A 23 42",
    "BC FF FF FF A4 C0 C0 C0 B1 D9 FC FC 8F 41 42 43 A9 C8 C8 C8 AE C0 C8 C6 F8 F8 F2 F8 F0 E0",
};

// The smallest few real files of some substance (prefix and flip sweeps stay short), or none
// without shared/.
std::vector<std::vector<uint8_t>> SmallRealFiles(size_t howMany) {
  std::vector<std::string> paths = CorpusFiles();
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::filesystem::file_size(a) < std::filesystem::file_size(b);
  });
  std::vector<std::vector<uint8_t>> files;
  for (const std::string& p : paths) {
    if (files.size() == howMany) break;
    if (std::filesystem::file_size(p) >= 400) files.push_back(ReadFileBytes(p));
  }
  return files;
}

// A call that must succeed whatever the file holds: result 1, all rows in order, no leak.
void ExpectCleanLoad(Entry entry, const std::vector<uint8_t>& bytes, LoadOptions options = {}) {
  options.countAllocations = false;
  const LoadOutcome out = RunLoad(entry, bytes, options);
  EXPECT_EQ(out.result, kNapOk) << EntryName(entry);
  EXPECT_TRUE(out.rowsInOrder);
  if (entry == Entry::kRaster) {
    EXPECT_EQ(out.rows, options.height);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

std::string CallLog() {
  const uint32_t n = VxCallLogRead(nullptr, 0);
  std::string s(n, '\0');
  (void)VxCallLogRead(s.data(), n + 1);
  return s;
}

class Hostile : public ::testing::Test {
 protected:
  void TearDown() override {
    CvForceResult(0, 0, 0);
    VxForceResult(0, 0, 0);
    VxCallLogEnable(0);
    EXPECT_TRUE(NoLiveBlocks());
    EXPECT_EQ(CvLedgerBadFrees(), 0);
  }
};

TEST_F(Hostile, RasterSizes) {
  struct Case {
    int32_t width, height;
    int32_t want;
  };
  const Case kCases[] = {
      {0, 0, kCvErrBadBitmapSize},           {0, 10, kCvErrBadBitmapSize},
      {10, 0, kCvErrBadBitmapSize},          {-1, 5, kCvErrBadBitmapSize},
      {5, -1, kCvErrBadBitmapSize},          {INT32_MIN, INT32_MIN, kCvErrBadBitmapSize},
      {1, 2147483647, kCvErrBadBitmapSize},  {2147483647, 1, kCvErrBadBitmapSize},
      {65536, 65536, kCvErrBadBitmapSize},   {32768, 1, kCvErrBadBitmapSize},
      {32767, 32767, kCvErrBadBitmapSize},   // each side allowed, the storage over 1 GiB is not
      {1, 1, kNapOk},                        {32767, 1, kNapOk},
      {1, 300, kNapOk},
  };
  const std::vector<uint8_t> file = Hex(kCrafted[0]);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    VxCallLogEnable(1);
    LoadOptions options;
    options.width = c.width;
    options.height = c.height;
    const LoadOutcome out = RunLoad(Entry::kRaster, file, options);
    const std::string log = CallLog();
    VxCallLogEnable(0);
    EXPECT_EQ(out.result, c.want);
    EXPECT_TRUE(NoLiveBlocks());
    if (c.want == kNapOk) {
      EXPECT_EQ(out.rows, c.height);
      EXPECT_TRUE(out.rowsInOrder);
    } else {
      EXPECT_EQ(out.rows, 0) << "nothing delivered";
      EXPECT_EQ(log.find("DrawingPaint"), std::string::npos) << "nothing painted";
    }
  }
}

TEST_F(Hostile, EmptyAndOneByteFiles) {
  for (Entry entry : {Entry::kRaster, Entry::kVector, Entry::kInfo}) {
    SCOPED_TRACE(EntryName(entry));
    ExpectCleanLoad(entry, {});
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(b);
      ExpectCleanLoad(entry, {static_cast<uint8_t>(b)});
    }
  }
}

TEST_F(Hostile, EveryPrefix) {
  std::vector<std::vector<uint8_t>> files;
  for (const char* hex : kCrafted) files.push_back(Hex(hex));
  const size_t crafted = files.size();
  for (auto& real : SmallRealFiles(3)) files.push_back(std::move(real));
  for (size_t f = 0; f < files.size(); ++f) {
    SCOPED_TRACE(testing::Message() << "file " << f);
    for (size_t n = 0; n <= files[f].size(); ++n) {
      SCOPED_TRACE(testing::Message() << "prefix " << n);
      const std::vector<uint8_t> prefix(files[f].begin(), files[f].begin() + n);
      ExpectCleanLoad(Entry::kVector, prefix);
      // Painting every prefix of a real file would be slow; the crafted ones are short.
      if (f < crafted) ExpectCleanLoad(Entry::kRaster, prefix);
    }
  }
}

TEST_F(Hostile, RandomBitFlips) {
  std::vector<std::vector<uint8_t>> files;
  for (const char* hex : kCrafted) files.push_back(Hex(hex));
  for (auto& real : SmallRealFiles(2)) files.push_back(std::move(real));
  for (size_t f = 0; f < files.size(); ++f) {
    std::mt19937 random(static_cast<uint32_t>(1000 + f));   // fixed: the same flips every run
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<uint8_t> bytes = files[f];
      const int flips = 1 + trial % 4;
      for (int i = 0; i < flips; ++i) {
        const size_t at = random() % bytes.size();
        bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1u << (random() % 8)));
      }
      SCOPED_TRACE(testing::Message() << "file " << f << " trial " << trial);
      ExpectCleanLoad(trial % 2 == 0 ? Entry::kRaster : Entry::kVector, bytes);
    }
  }
}

TEST_F(Hostile, CallbackStopsAtEveryRow) {
  const std::vector<uint8_t> file = Hex(kCrafted[1]);
  constexpr int32_t kRows = 5;
  for (int32_t stop : {0, 2, -7}) {
    for (int32_t row = 0; row < kRows; ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row << " answers " << stop);
      LoadOptions options;
      options.width = 4;
      options.height = kRows;
      options.stopAtRow = row;
      options.stopResult = stop;
      const LoadOutcome out = RunLoad(Entry::kRaster, file, options);
      EXPECT_EQ(out.result, stop);
      EXPECT_EQ(out.rows, row + 1) << "no row after the one that stopped";
      EXPECT_TRUE(out.rowsInOrder);
      EXPECT_TRUE(NoLiveBlocks());
    }
  }
}

TEST_F(Hostile, InfoNames) {
  const std::u16string longExtension = u"picture." + std::u16string(5000, u'x');
  const std::u16string longNapName = std::u16string(100000, u'a') + u".nap";
  const std::u16string manyDots = std::u16string(3000, u'.') + u"nap";
  struct Case {
    const char* what;
    std::u16string name;
    int32_t want;
  };
  const Case kCases[] = {
      {"no dot", u"picture", kNapBadRequest},
      {"dot only in a folder", u"my.pictures/picture", kNapBadRequest},
      {"dot only in a Windows folder", u"C:\\my.nap\\picture", kNapBadRequest},
      {"very long extension", longExtension, kNapBadRequest},
      {"very long name ending in .nap", longNapName, kNapOk},
      {"many dots", manyDots, kNapOk},
      {"just a dot", u".", kNapBadRequest},
      {"empty", u"", kNapBadRequest},
      {"non-ASCII stem", u"\u56fe\u7247.nap", kNapOk},
      {"Cyrillic stem, upper-case extension", u"\u0444\u0430\u0439\u043b.NAP", kNapOk},
      {"surrogate pair before the extension", u"\U0001F600.Nap", kNapOk},
      {"lone surrogate before the extension", std::u16string(u"x\xD800.nap"), kNapOk},
      {"Cyrillic a in the extension", u"picture.n\u0430p", kNapBadRequest},
      {"fullwidth letters in the extension", u"picture.\uFF4E\uFF41\uFF50", kNapBadRequest},
      {"dotless i in the extension", u"picture.nap\u0131", kNapBadRequest},
      {"a-umlaut in the extension", u"bild.n\u00e4p", kNapBadRequest},
      {"extension then a zero in the middle", std::u16string(u"pic.nap\0.txt", 12),
       kNapOk},   // the name ends at its first zero
  };
  const std::vector<uint8_t> file = Hex(kCrafted[0]);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    LoadOptions options;
    options.name = c.name.c_str();
    const LoadOutcome out = RunLoad(Entry::kInfo, file, options);
    EXPECT_EQ(out.result, c.want);
    if (c.want == kNapBadRequest) {
      EXPECT_EQ(out.allocations, 0) << "refused before anything is allocated";
      EXPECT_EQ(out.info.format, 0u);
    } else {
      EXPECT_EQ(out.info.format, kNapFormatCode);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST_F(Hostile, HugeCharacterFieldsAndPenWidths) {
  // DOMAIN 0x7C: multi-value operands of 8 bytes, the widest; then the largest positive and
  // negative operands as pel size (pen width), character field and line ends.
  const char* const kFiles[] = {
      "21 7C 7F 7F 7F 7F 7F 7F 7F 7F 29 40 40 40 40 40 40 48 48",
      "21 7C 5F 7F 7F 7F 7F 7F 7F 7F 29 7F 7F 7F 7F 7F 7F 7F 7F",
      "21 7C 40 40 40 40 40 40 40 41 22 40 40 40 7F 7F 7F 7F 7F 7F 7F 7F 0F 41 42 0D 0A 43 0E",
      "21 7C 40 40 40 40 40 40 40 41 22 4C 40 40 5F 7F 7F 7F 7F 7F 7F 7F 09 57 57 57 0E",
      "21 7C 7F 7F 7F 7F 7F 7F 7F 7F 22 40 40 40 7F 7F 7F 7F 7F 7F 7F 7F 0F 41 0E 2D 7F 7F 7F 7F 7F 7F 7F 7F 35 60 60 60 60 60 60 60 60 5F 5F 5F 5F 5F 5F 5F 5F",
      // Pen widths from a 1-byte pel size, then a text field the size of the whole page.
      "21 40 7F 22 40 40 40 7F 7F 7F 0F 41 42 43 0E 2C 7F 7F 7F 60 60 60",
  };
  for (const char* hex : kFiles) {
    SCOPED_TRACE(hex);
    LoadOptions options;
    options.width = 64;
    options.height = 48;
    ExpectCleanLoad(Entry::kRaster, Hex(hex), options);
    ExpectCleanLoad(Entry::kVector, Hex(hex), options);
  }
}

TEST_F(Hostile, KernelResultsOtherThanOne) {
  // Three objects: a line, a filled rectangle, a text.
  const std::vector<uint8_t> file = Hex("29 40 49 40 31 59 7C 7C 22 40 40 40 48 48 0F 41 0E");
  const LoadOutcome clean = RunLoad(Entry::kVector, file);
  ASSERT_EQ(clean.result, kNapOk);
  const auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  ASSERT_EQ(lines(clean.dump), 3);
  struct Case {
    const char* what;
    int32_t op, nth, forced;
    int32_t objectsLost;   // objects missing from the vector load
  };
  const Case kCases[] = {
      {"first ObjectAdd refused", kVxOpObjectAdd, 1, kVxBadRecord, 1},
      {"second ObjectAdd out of memory", kVxOpObjectAdd, 2, kVxNoMemory, 1},
      {"third ObjectAdd odd code", kVxOpObjectAdd, 3, 12345, 1},
      {"first ObjectInit fails", kVxOpObjectInit, 1, kVxBadArgument, 1},
      {"ObjectInit gives 0", kVxOpObjectInit, 2, 0, 1},
      {"LayerAdd fails: objects still land", kVxOpLayerAdd, 1, kVxNoMemory, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (Entry entry : {Entry::kVector, Entry::kRaster, Entry::kInfo}) {
      SCOPED_TRACE(EntryName(entry));
      VxForceResult(c.op, c.nth, c.forced);
      const LoadOutcome out = RunLoad(entry, file);
      VxForceResult(0, 0, 0);
      EXPECT_EQ(out.result, kNapOk) << "handler failures and the layer's result are dropped";
      if (entry == Entry::kVector) {
        EXPECT_EQ(lines(out.dump), 3 - c.objectsLost);
      }
      if (entry == Entry::kRaster) {
        EXPECT_EQ(out.rows, 6);
      }
      EXPECT_TRUE(NoLiveBlocks());
    }
  }
}

TEST_F(Hostile, ShortReadsParseWhatArrived) {
  // The driver reads once and does not look at the count: what did not arrive stays zero, and
  // zero bytes are ignored bytes. So a short read loads like the file cut there, zero-padded.
  std::vector<std::vector<uint8_t>> files;
  for (const char* hex : kCrafted) files.push_back(Hex(hex));
  for (auto& real : SmallRealFiles(1)) files.push_back(std::move(real));
  for (const auto& bytes : files) {
    for (uint32_t limit : {1u, 2u, 7u, 16u, 1000u}) {
      SCOPED_TRACE(testing::Message() << bytes.size() << " bytes read " << limit << " at a time");
      std::vector<uint8_t> padded(bytes.size(), 0);
      std::copy_n(bytes.begin(), std::min<size_t>(limit, bytes.size()), padded.begin());
      LoadOptions options;
      options.shortReads = limit;
      for (Entry entry : {Entry::kVector, Entry::kRaster}) {
        const LoadOutcome shortRead = RunLoad(entry, bytes, options);
        const LoadOutcome cut = RunLoad(entry, padded);
        EXPECT_EQ(shortRead.result, kNapOk);
        EXPECT_EQ(shortRead.dump, cut.dump);
        EXPECT_EQ(shortRead.pixels, cut.pixels);
        EXPECT_TRUE(NoLiveBlocks());
      }
    }
  }
}

}  // namespace
