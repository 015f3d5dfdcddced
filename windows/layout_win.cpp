// Compiled into napfilter.dll beside platform/layout_checks.cpp: this build is the layout in
// which every record offset of the host and kernel interfaces holds exactly, so there the
// checks take their full, 4-byte-pointer branch and cdecl is the convention of every entry.
#include "platform/host_records.h"
#include "platform/render_bitmap.h"
#include "platform/vextrel.h"

static_assert(NAP_POINTERS_ARE_4_BYTES, "the Windows filter is a 32-bit library");
static_assert(sizeof(void*) == 4 && sizeof(FileHandle) == 4 && sizeof(RowCallback) == 4);
static_assert(sizeof(NapRect) == 16, "viewRect is four 32-bit sides (RECT)");
static_assert(sizeof(LoadRequest) == 2156 && sizeof(InfoRequest) == 68);
static_assert(sizeof(PictureInfo) == 1116 && sizeof(HostBitmap) == 80);
