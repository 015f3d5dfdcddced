// Memory of the NAPDraw module: every block comes from the imaging kernel, tagged with the
// source line and the module name.
#pragma once

#include "platform/corvane.h"

#define NAPDRAW_ALLOC(count, size) BlockAlloc((count), (size), __LINE__, u"NAPDraw")
// The kernel's answer to a free is not needed: a block handed back is gone either way.
#define NAPDRAW_FREE(block) ((void)BlockFree((block), __LINE__, u"NAPDraw"))
