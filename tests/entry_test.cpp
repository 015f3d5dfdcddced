// fltInfo and fltLoad: the name test, the picture information, the load modes, every failure
// row with its clean-up, ownership of the drawing, and row delivery through the host callback.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "Common/nap_status.h"
#include "tests/support/nap_test_support.h"

namespace {

// A small picture: SET COLOR white, then a LINE REL from (0,0) by (8,8); used where the
// content matters less than the path through the entry points.
const char kLinePicture[] = "3C 7F 7F 7F 29 40 49 40";

struct DeliveredRow {
  int32_t flags;
  int32_t row;
  int32_t count;
  std::vector<uint8_t> bytes;
};

// The host side of a raster load: records every callback and answers with a script.
struct RasterHost {
  HostBitmap bitmap{};
  HostOptions options{};
  std::vector<DeliveredRow> rows;
  int32_t stopAtRow = -1;     // the row whose callback returns stopResult
  int32_t stopResult = 0;
  int32_t bytesPerRow = 0;    // how many bytes of each row to record

  static int32_t NAP_CDECL Callback(void* arg, HostBitmap* bitmap, uint8_t* buffer,
                                    int32_t flags, int32_t row, int32_t count, void* user) {
    auto* host = static_cast<RasterHost*>(user);
    EXPECT_EQ(arg, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(bitmap, &host->bitmap);
    host->rows.push_back({flags, row, count,
                          std::vector<uint8_t>(buffer, buffer + host->bytesPerRow)});
    return row == host->stopAtRow ? host->stopResult : 1;
  }
};

std::unique_ptr<LoadRequest> RasterRequest(FileHandle file, RasterHost* host, int32_t width,
                                           int32_t height) {
  auto request = std::make_unique<LoadRequest>();
  std::memset(request.get(), 0, sizeof(LoadRequest));
  request->fileHandle = file;
  request->bitmap = &host->bitmap;
  request->callback = &RasterHost::Callback;
  request->userData = host;
  request->callbackArg = reinterpret_cast<void*>(0x1234);
  request->width = width;
  request->height = height;
  request->loadMode = kLoadModeRaster;
  request->options = &host->options;
  host->bytesPerRow = ((24 * width + 31) >> 5) * 4;
  return request;
}

std::unique_ptr<LoadRequest> VectorRequest(FileHandle file, DrawingHandle* drawing) {
  auto request = std::make_unique<LoadRequest>();
  std::memset(request.get(), 0, sizeof(LoadRequest));
  request->fileHandle = file;
  request->drawing = drawing;
  request->loadMode = kLoadModeVector;
  return request;
}

struct InfoHost {
  std::u16string name;
  PictureInfo info{};
  HostOptions options{};
  InfoRequest request{};
  InfoHost(const char16_t* fileName, FileHandle file, int32_t width, int32_t height,
           int32_t sizeMode)
      : name(fileName) {
    request.fileName = name.c_str();
    request.fileHandle = file;
    request.info = &info;
    request.options = &options;
    request.width = width;
    request.height = height;
    request.sizeMode = sizeMode;
    options.value4 = 0xAAAA0004;
    options.value8 = 0xBBBB0008;
  }
};

class EntryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CvFailAllocationAt(0);
    CvForceResult(0, 0, 0);
    VxForceResult(0, 0, 0);
    EXPECT_TRUE(NoLiveBlocks());
  }
};

TEST_F(EntryTest, InfoAcceptsNapNamesInAnyCase) {
  struct Case {
    const char16_t* name;
    int32_t want;
  };
  const Case kCases[] = {
      {u"picture.nap", kNapOk},         {u"PICTURE.NAP", kNapOk},
      {u"Picture.Nap", kNapOk},         {u"dir.x/pic.nAp", kNapOk},
      {u".nap", kNapOk},                {u"picture.nap.bak", kNapBadRequest},
      {u"picture.naps", kNapBadRequest}, {u"picture", kNapBadRequest},
      {u"folder.nap/picture", kNapBadRequest}, {u"picture.na", kNapBadRequest},
      {u"", kNapBadRequest},            {u"bild.n\u00e4p", kNapBadRequest},
      {u"picture.very-long-extension-that-is-not-nap", kNapBadRequest},
  };
  MemoryFile file(Hex(kLinePicture));
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    CvLedgerResetCounts();
    InfoHost host(c.name, file.handle(), 0, 0, 1);
    EXPECT_EQ(fltInfo(&host.request), c.want);
    if (c.want == kNapBadRequest) {
      EXPECT_EQ(CvLedgerAllocationCount(), 0) << "refused before anything is allocated";
      EXPECT_EQ(host.info.format, 0u);
    }
  }
}

TEST_F(EntryTest, InfoReportsSizeAndImageSize) {
  struct Case {
    int32_t width, height;
    int32_t wantWidth, wantHeight;
    uint32_t wantImageSize;
  };
  const Case kCases[] = {
      {0, -5, 400, 400, 400 * 3 * 400},   // below 1 means 400; rows of 1200 bytes need no pad
      {10, 3, 10, 3, 96},                 // rows of 30 bytes are padded to 32
      {1, 1, 1, 1, 4},
      {-1, 7, 400, 7, 400 * 3 * 7},
  };
  MemoryFile file(Hex(kLinePicture));
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    InfoHost host(u"a.nap", file.handle(), c.width, c.height, 1);
    ASSERT_EQ(fltInfo(&host.request), kNapOk);
    EXPECT_EQ(host.info.format, kNapFormatCode);
    EXPECT_EQ(host.info.width, c.wantWidth);
    EXPECT_EQ(host.info.height, c.wantHeight);
    EXPECT_EQ(host.info.bitsPerPixel, 24);
    EXPECT_EQ(host.info.imageSize, c.wantImageSize);
    EXPECT_EQ(host.info.flag1092, 1u);
    EXPECT_EQ(host.info.flag1096, 1u);
    EXPECT_EQ(host.info.option4, 0xAAAA0004u);
    EXPECT_EQ(host.info.option8, 0xBBBB0008u);
  }
}

TEST_F(EntryTest, InfoAdjustsSizeToThePictureWhenAsked) {
  MemoryFile file(Hex(kLinePicture));
  InfoHost host(u"a.nap", file.handle(), 1024, 1024, 2);
  ASSERT_EQ(fltInfo(&host.request), kNapOk);
  // A page of operand length 3 is 256 x 200 units: the largest such size inside 1024 x 1024.
  EXPECT_EQ(host.info.width, 1024);
  EXPECT_EQ(host.info.height, 800);
  EXPECT_EQ(host.info.imageSize, 1024u * 3 * 800);
}

TEST_F(EntryTest, InfoLeavesObjectsInTheCallersDrawing) {
  MemoryFile file(Hex(kLinePicture));
  DrawingRig drawing;
  InfoHost host(u"a.nap", file.handle(), 0, 0, 1);
  host.request.drawing = drawing.get();
  ASSERT_EQ(fltInfo(&host.request), kNapOk);
  EXPECT_EQ(drawing.ObjectCount(), 1);
  EXPECT_EQ(VxLayerCount(drawing.get()), 1);
}

TEST_F(EntryTest, InfoReportsSuccessWhenTheParseFails) {
  MemoryFile file(Hex(kLinePicture));
  // Allocations: drawing state, drawing record, input record (fails).
  CvFailAllocationAt(3);
  InfoHost host(u"a.nap", file.handle(), 0, 0, 1);
  EXPECT_EQ(fltInfo(&host.request), kNapOk);
  EXPECT_EQ(host.info.width, 400);
}

TEST_F(EntryTest, InfoFailures) {
  MemoryFile file(Hex(kLinePicture));
  for (int64_t failAt = 1; failAt <= 2 && LedgerInstrumented(); ++failAt) {
    CvFailAllocationAt(failAt);
    InfoHost host(u"a.nap", file.handle(), 0, 0, 1);
    EXPECT_EQ(fltInfo(&host.request), kNapNoMemory);
  }
  {
    CvFailAllocationAt(0);
    VxForceResult(kVxOpDrawingInit, 1, -77);
    InfoHost host(u"a.nap", file.handle(), 0, 0, 1);
    EXPECT_EQ(fltInfo(&host.request), -77);
    EXPECT_EQ(host.info.format, 0u);
  }
}

TEST_F(EntryTest, LoadRefusesBadModesBeforeReading) {
  struct Case {
    int32_t mode;
    bool withDrawing;
    int32_t want;
  };
  const Case kCases[] = {{2, true, kNapBadRequest}, {-1, false, kNapBadRequest},
                         {kLoadModeVector, false, kNapNoDrawing}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    DrawingRig drawing;
    auto request = VectorRequest(nullptr, c.withDrawing ? drawing.get() : nullptr);
    request->loadMode = c.mode;
    CvLedgerResetCounts();
    EXPECT_EQ(fltLoad(request.get()), c.want);
    EXPECT_EQ(CvLedgerAllocationCount(), IfCounted(1)) << "only the drawing state, then freed";
    EXPECT_EQ(drawing.ObjectCount(), 0);
  }
}

TEST_F(EntryTest, VectorLoadFillsTheCallersDrawingOnly) {
  MemoryFile file(Hex(kLinePicture));
  DrawingRig drawing;
  RasterHost host;   // must stay untouched
  auto request = VectorRequest(file.handle(), drawing.get());
  request->callback = &RasterHost::Callback;
  request->userData = &host;
  EXPECT_EQ(fltLoad(request.get()), kNapOk);
  EXPECT_EQ(drawing.ObjectCount(), 1);
  EXPECT_EQ(drawing.TypeOf(0), kObjectPolyline);
  EXPECT_TRUE(host.rows.empty());
  EXPECT_EQ(host.bitmap.field52, 0u);
}

TEST_F(EntryTest, VectorLoadReturnsTheThirdViewCall) {
  MemoryFile file(Hex(kLinePicture));
  DrawingRig drawing;
  VxForceResult(kVxOpViewPrepThird, 1, 5);
  auto request = VectorRequest(file.handle(), drawing.get());
  EXPECT_EQ(fltLoad(request.get()), 5);
  EXPECT_EQ(drawing.ObjectCount(), 1) << "the objects stay with the caller";
}

TEST_F(EntryTest, EmptyFileLoadsWithTheDefaultLayerOnly) {
  MemoryFile file({});
  DrawingRig drawing;
  auto request = VectorRequest(file.handle(), drawing.get());
  EXPECT_EQ(fltLoad(request.get()), kNapOk);
  EXPECT_EQ(drawing.ObjectCount(), 0);
  ASSERT_EQ(VxLayerCount(drawing.get()), 1);
  char name[32] = {};
  VxLayerName(drawing.get(), 0, name, sizeof name);
  EXPECT_STREQ(name, "Default Layer");
}

TEST_F(EntryTest, RasterDeliversRowsTopFirstWithFlags) {
  struct Case {
    int32_t height;
    std::vector<int32_t> flags;
  };
  const Case kCases[] = {{1, {15}}, {3, {7, 3, 11}}, {4, {7, 3, 3, 11}}};
  MemoryFile file(Hex(kLinePicture));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.height);
    RasterHost host;
    host.options.value4 = 44;
    host.options.value8 = 88;
    host.bitmap.field52 = 77;
    auto request = RasterRequest(file.handle(), &host, 5, c.height);
    ASSERT_EQ(fltLoad(request.get()), kNapOk);
    ASSERT_EQ(host.rows.size(), c.flags.size());
    for (size_t i = 0; i < c.flags.size(); ++i) {
      EXPECT_EQ(host.rows[i].flags, c.flags[i]);
      EXPECT_EQ(host.rows[i].row, static_cast<int32_t>(i));
      EXPECT_EQ(host.rows[i].count, 1);
    }
    EXPECT_EQ(host.bitmap.field52, 1u);
    EXPECT_EQ(host.bitmap.option4, 44u);
    EXPECT_EQ(host.bitmap.option8, 88u);
  }
}

TEST_F(EntryTest, RasterPaintsTheDrawingTopRowFirst) {
  // A white filled rectangle from (0, 0) by (255, 100): the bottom half of a 256 x 200 page.
  MemoryFile file(Hex("3C 7F 7F 7F 24 40 40 40 31 59 7C 7C"));
  RasterHost host;
  auto request = RasterRequest(file.handle(), &host, 64, 50);
  ASSERT_EQ(fltLoad(request.get()), kNapOk);
  ASSERT_EQ(host.rows.size(), 50u);
  auto pixel = [&](int32_t row, int32_t x) {
    const auto& b = host.rows[static_cast<size_t>(row)].bytes;
    return (b[3 * x] << 16) | (b[3 * x + 1] << 8) | b[3 * x + 2];
  };
  EXPECT_EQ(pixel(5, 32), 0x000000) << "top half stays black";
  EXPECT_EQ(pixel(45, 32), 0xFFFFFF) << "bottom half is the filled rectangle";
}

TEST_F(EntryTest, RasterStopsAtTheFirstCallbackResultOtherThanOne) {
  struct Case {
    int32_t stopAtRow;
    int32_t stopResult;
    size_t wantCalls;
  };
  const Case kCases[] = {{0, 0, 1}, {1, 0, 2}, {3, 2, 4}, {9, -7, 10}};
  MemoryFile file(Hex(kLinePicture));
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.stopAtRow << " -> " << c.stopResult);
    RasterHost host;
    host.stopAtRow = c.stopAtRow;
    host.stopResult = c.stopResult;
    auto request = RasterRequest(file.handle(), &host, 4, 10);
    EXPECT_EQ(fltLoad(request.get()), c.stopResult);
    EXPECT_EQ(host.rows.size(), c.wantCalls);
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST_F(EntryTest, RasterFailureRows) {
  MemoryFile file(Hex(kLinePicture));
  struct Case {
    const char* name;
    int32_t cvOp, vxOp, forced;
    int32_t want;
  };
  const Case kCases[] = {
      {"DrawingInit fails", 0, kVxOpDrawingInit, -77, -77},
      {"BitmapSetup fails", kCvOpBitmapSetup, 0, -70, -70},
      {"BitmapStorageAlloc fails", kCvOpBitmapStorageAlloc, 0, -3, -3},
      {"no surface", kCvOpSurfaceOpen, 0, 0, kNapNoMemory},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.cvOp != 0) CvForceResult(c.cvOp, 1, c.forced);
    if (c.vxOp != 0) VxForceResult(c.vxOp, 1, c.forced);
    RasterHost host;
    auto request = RasterRequest(file.handle(), &host, 8, 8);
    EXPECT_EQ(fltLoad(request.get()), c.want);
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(NoLiveBlocks());
    EXPECT_EQ(CvLedgerBadFrees(), 0) << "every block released exactly once";
    CvForceResult(0, 0, 0);
    VxForceResult(0, 0, 0);
  }
}

TEST_F(EntryTest, RasterRefusesABitmapSizeOutOfRange) {
  MemoryFile file(Hex(kLinePicture));
  const int32_t kSizes[][2] = {{0, 10}, {10, 0}, {-5, 10}, {1, 2147483647}, {65536, 65536}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    RasterHost host;
    auto request = RasterRequest(file.handle(), &host, size[0], size[1]);
    host.bytesPerRow = 0;
    EXPECT_EQ(fltLoad(request.get()), kCvErrBadBitmapSize);
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST_F(EntryTest, RasterWithoutCallbackIsRefused) {
  MemoryFile file(Hex(kLinePicture));
  RasterHost host;
  auto request = RasterRequest(file.handle(), &host, 8, 8);
  request->callback = nullptr;
  EXPECT_EQ(fltLoad(request.get()), kNapBadRequest);
}

// Every allocation of a clean load made to fail in turn: each run gives a result the entry
// points allow for that failure, and releases everything.
TEST_F(EntryTest, AllocationFailureSweepLeavesNothingBehind) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  MemoryFile file(Hex("3C 7F 7F 7F 29 40 49 40 09 41 42 0E 35 40 41 40 40 48 40"));
  for (int32_t mode : {kLoadModeRaster, kLoadModeVector}) {
    SCOPED_TRACE(mode);
    int64_t k = 1;
    for (;; ++k) {
      SCOPED_TRACE(k);
      DrawingRig drawing;
      RasterHost host;
      auto request = mode == kLoadModeRaster ? RasterRequest(file.handle(), &host, 6, 4)
                                             : VectorRequest(file.handle(), drawing.get());
      CvLedgerResetCounts();
      CvFailAllocationAt(k);
      const int32_t result = fltLoad(request.get());
      const bool hit = CvLedgerAllocationCount() >= k;
      CvFailAllocationAt(0);
      EXPECT_TRUE(NoLiveBlocks());
      if (!hit) {
        EXPECT_EQ(result, kNapOk);
        break;
      }
      // Handler failures are dropped; only the entry's and the driver's own allocations and
      // the raster path's show.
      EXPECT_TRUE(result == kNapOk || result == kNapNoMemory) << result;
      ASSERT_LT(k, 200);
    }
    EXPECT_GT(k, 5);
  }
}

}  // namespace
