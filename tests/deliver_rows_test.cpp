// DeliverRows on bitmaps of our imaging kernel: row order and flags, zero rows, early stops.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Common/nap/deliver_rows.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"
#include "tests/support/nap_test_support.h"

namespace {

struct Calls {
  std::vector<int32_t> flags;
  std::vector<int32_t> rows;
  std::vector<uint8_t> firstBytes;   // the red byte of pixel 0 of each delivered row
  int32_t stopAt = -1;
  int32_t stopWith = 0;
};

int32_t NAP_CDECL Record(void*, HostBitmap*, uint8_t* buffer, int32_t flags, int32_t row,
                         int32_t count, void* user) {
  auto* calls = static_cast<Calls*>(user);
  EXPECT_EQ(count, 1);
  calls->flags.push_back(flags);
  calls->rows.push_back(row);
  calls->firstBytes.push_back(buffer[0]);
  return row == calls->stopAt ? calls->stopWith : 1;
}

// A bitmap of our kernel whose storage row y (top first) has red = 10 + y in pixel 0.
struct MarkedBitmap {
  RenderBitmap record{};
  explicit MarkedBitmap(int32_t rows) {
    EXPECT_EQ(BitmapSetup(&record, sizeof(RenderBitmap), 2, rows, 24), 1);
    EXPECT_EQ(BitmapStorageAlloc(&record, 1), 1);
    for (int32_t y = 0; y < rows; ++y) {
      auto* pixel = reinterpret_cast<uint32_t*>(record.pixels + y * record.stride);
      pixel[0] = static_cast<uint32_t>(10 + y) << 16;
    }
  }
  ~MarkedBitmap() { (void)BitmapStorageFree(&record); }
};

TEST(DeliverRows, RowsLeaveTopFirstWithTheirFlags) {
  struct Case {
    int32_t rows;
    std::vector<int32_t> flags;
  };
  const Case kCases[] = {{1, {15}}, {2, {7, 11}}, {3, {7, 3, 11}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rows);
    MarkedBitmap bitmap(c.rows);
    Calls calls;
    HostBitmap host{};
    EXPECT_EQ(DeliverRows(&bitmap.record, nullptr, &host, &Record, &calls), kNapOk);
    EXPECT_EQ(calls.flags, c.flags);
    for (int32_t i = 0; i < c.rows; ++i) {
      EXPECT_EQ(calls.rows[i], i);
      EXPECT_EQ(calls.firstBytes[i], 10 + i) << "delivery " << i << " carries the top row i";
    }
  }
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(DeliverRows, NoRowsStillAllocatesAndFreesTheBuffer) {
  RenderBitmap record{};
  record.rowCount = 0;
  record.bytesPerRow = 12;
  Calls calls;
  CvLedgerResetCounts();
  EXPECT_EQ(DeliverRows(&record, nullptr, nullptr, &Record, &calls), kNapOk);
  EXPECT_TRUE(calls.rows.empty());
  EXPECT_EQ(CvLedgerAllocationCount(), IfCounted(1));
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(DeliverRows, StopsAtTheFirstResultOtherThanOne) {
  struct Case {
    int32_t stopAt, stopWith;
    size_t wantCalls;
  };
  const Case kCases[] = {{0, 0, 1}, {1, 0, 2}, {4, 2, 5}, {9, -7, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stopAt);
    MarkedBitmap bitmap(10);
    Calls calls;
    calls.stopAt = c.stopAt;
    calls.stopWith = c.stopWith;
    EXPECT_EQ(DeliverRows(&bitmap.record, nullptr, nullptr, &Record, &calls), c.stopWith);
    EXPECT_EQ(calls.rows.size(), c.wantCalls);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(DeliverRows, NoBufferNoCallback) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  MarkedBitmap bitmap(3);
  Calls calls;
  CvFailAllocationAt(1);
  EXPECT_EQ(DeliverRows(&bitmap.record, nullptr, nullptr, &Record, &calls), kNapNoMemory);
  CvFailAllocationAt(0);
  EXPECT_TRUE(calls.rows.empty());
}

}  // namespace
