// Our imaging kernel's own functions for hosts and tests (not part of the filter's imports):
// host file handles, the allocation ledger and its fault injection, forced results.
#pragma once

#include "platform/corvane.h"

// Named results of our kernel (beside 1 and the filter's own codes).
constexpr int32_t kCvErrNotFound = -60;      // no such file
constexpr int32_t kCvErrNotRegular = -61;    // a directory, pipe, device or socket
constexpr int32_t kCvErrUnreadable = -62;    // permission or I/O error
constexpr int32_t kCvErrTooLarge = -63;      // a file over the 1 GiB we read into memory
constexpr int32_t kCvErrBadBitmapSize = -70; // BitmapSetup: width/height outside 1..32767,
                                             // storage over 1 GiB, or bits per pixel not 24
constexpr int32_t kCvErrBadRecord = -71;     // a bitmap record too small or not set up
constexpr int32_t kCvErrNoMemory = -1;       // an allocation failed (the filter's own -1)
constexpr int32_t kCvErrBadBlock = -64;      // a free or fill of something not a live block
constexpr int32_t kCvErrBadHandle = -65;     // a file handle, context or surface not ours
constexpr int32_t kCvErrBadRow = -72;        // RowCopy: row outside 0..rowCount-1, or bad buffer
constexpr int32_t kCvErrNoStorage = -73;     // a bitmap without pixel storage
constexpr int32_t kCvErrModeFixed = -66;     // CvLedgerSetMode after the first block, to another mode
constexpr int32_t kCvErrBadMode = -67;       // CvLedgerSetMode with a value that is no mode

// Ledger modes. Release (the default, what the nap tool and hosts run): the system allocator and
// nothing else; no figures are kept and the fault switches have no effect. Debug: every block in
// one table with its size, line and module, for the leak report, the figures, bad-free counts
// and the fault switches. Strict: debug, and a double or foreign free aborts the process.
constexpr int32_t kCvLedgerRelease = 0;
constexpr int32_t kCvLedgerDebug = 1;
constexpr int32_t kCvLedgerStrict = 2;

// Operations whose result a test can force.
enum CvOperation : int32_t {
  kCvOpBitmapSetup = 1,
  kCvOpBitmapStorageAlloc = 2,
  kCvOpSurfaceOpen = 3,
};

extern "C" {

// Host files. From a path: 1, or kCvErrNotFound / kCvErrNotRegular / kCvErrUnreadable /
// kCvErrTooLarge / kCvErrNoMemory (only regular files are accepted; *file is null on failure).
// From memory: the bytes are copied; null only when data is null with size > 0 or memory runs
// out. A read handle (ReadHandleOpen) lives inside its host file and has its own position,
// 0 when first opened; FileSeek (origin 0 start, 1 current, 2 end) refuses a position outside
// 0..size with 0 and leaves the position. Null, closed or foreign handles give 0.
CORVANE_API int32_t NAP_CDECL CvHostFileOpenPath(const char* path, FileHandle* file);
CORVANE_API FileHandle NAP_CDECL CvHostFileFromMemory(const void* data, uint32_t size);
CORVANE_API void NAP_CDECL CvHostFileClose(FileHandle file);
// Anomaly tests: every FileRead on this file delivers at most maxBytes (0: no limit).
CORVANE_API void NAP_CDECL CvHostFileSetShortReads(FileHandle file, uint32_t maxBytes);
// The allocation ledger (process-wide, thread-safe). The mode is chosen once, before the first
// block: CvLedgerSetMode gives 1, kCvErrBadMode for an unknown value, or kCvErrModeFixed once a
// block has been made in another mode. The figures and switches below work in debug and strict
// modes; in release mode the figures read 0. Bitmap storage and surfaces are the kernel's own
// blocks (module "corvane"): counted in live blocks and bytes and under the byte limit, but not
// allocation attempts, so the fail-k-th switch never hits them. Host files are the host's memory
// and are not in the ledger.
CORVANE_API int32_t NAP_CDECL CvLedgerSetMode(int32_t mode);
CORVANE_API int32_t NAP_CDECL CvLedgerMode(void);
CORVANE_API int64_t NAP_CDECL CvLedgerLiveBlocks(void);
CORVANE_API int64_t NAP_CDECL CvLedgerLiveBytes(void);
CORVANE_API int64_t NAP_CDECL CvLedgerPeakBytes(void);
CORVANE_API void NAP_CDECL CvLedgerResetPeak(void);          // peak := live bytes now
// Allocation attempts (BlockAlloc and BlockResize) since the last CvLedgerResetCounts.
CORVANE_API int64_t NAP_CDECL CvLedgerAllocationCount(void);
CORVANE_API void NAP_CDECL CvLedgerResetCounts(void);
// Frees (and resizes) of blocks that are not live (double or foreign frees) since start. Such
// a call returns kCvErrBadBlock (BlockResize: 0) and touches nothing; strict mode aborts.
// (Release mode cannot tell: such a free is undefined there, as with free().)
CORVANE_API int64_t NAP_CDECL CvLedgerBadFrees(void);
// Writes a report of the live blocks in allocation order, one a line:
//   "block 0x... size 204 line 88 module NAPDesc" (module "-" when the caller named none);
// empty in release mode; returns the length it needs without the final 0 and writes at most
// capacity - 1 characters and a 0 (nothing when capacity is 0).
CORVANE_API uint32_t NAP_CDECL CvLedgerReport(char* buffer, uint32_t capacity);
// Fault injection: the k-th allocation attempt from now fails (k >= 1); 0 turns it off.
CORVANE_API void NAP_CDECL CvFailAllocationAt(int64_t k);
// Where the fail-k-th switch hit since it was last set: 1 with the caller's line and module
// (UTF-8, at most capacity - 1 characters and a 0; "-" in release mode), 0 when it has not hit.
CORVANE_API int32_t NAP_CDECL CvLedgerFailedSite(int32_t* line, char* module, uint32_t capacity);
// Allocations that would take live bytes above this limit fail (0: no limit).
CORVANE_API void NAP_CDECL CvSetByteLimit(int64_t bytes);
// Test mode: the grown tail of BlockResize is filled with 0xA5 (nothing may rely on zeros
// that were never promised). Off by default.
CORVANE_API void NAP_CDECL CvSetResizePattern(int32_t on);

// Forced results: the nth call (1-based, counted from now) of op returns result instead of
// doing its work (SurfaceOpen: result 0 gives no surface). A forced 1 (SurfaceOpen: any value
// but 0) lets the call do its work as usual. One forcing per op; nth 0 clears all.
CORVANE_API void NAP_CDECL CvForceResult(int32_t op, int32_t nth, int32_t result);

}  // extern "C"
