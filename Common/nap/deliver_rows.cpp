// DeliverRows: one reusable row buffer, rows out in the reverse of RowCopy's numbering (the
// kernel numbers rows from the bottom, so the host gets the top row first).
#include "Common/nap/deliver_rows.h"

#include "Common/nap/nap_memory.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"

namespace {

int32_t RowFlags(int32_t row, int32_t rowCount) {
  int32_t flags = kRowFlagAlways;
  if (row == 0) flags += kRowFlagFirst;
  if (row == rowCount - 1) flags += kRowFlagLast;
  return flags;
}

}  // namespace

int32_t DeliverRows(RenderBitmap* bitmap, void* callbackArg, HostBitmap* host,
                    RowCallback callback, void* userData) {
  const int32_t rowCount = bitmap->rowCount;
  const int32_t bytesPerRow = bitmap->bytesPerRow;
  auto* buffer = static_cast<uint8_t*>(NAP_ALLOC(static_cast<uint32_t>(bytesPerRow), 1));
  if (buffer == nullptr) return kNapNoMemory;

  (void)RowAccessBegin(bitmap);   // opens row access; closed below on every path
  int32_t result = kNapOk;
  for (int32_t row = 0; row < rowCount; ++row) {
    (void)RowCopy(bitmap, buffer, rowCount - 1 - row, bytesPerRow);   // a failed copy still
                                                                      // delivers the row
    result = callback(callbackArg, host, buffer, RowFlags(row, rowCount), row, 1, userData);
    if (result != kNapOk) break;
  }
  (void)RowAccessEnd(bitmap);
  NAP_FREE(buffer);
  return result;
}
