// Memory of the NAPDesc module: every block comes from the imaging kernel, tagged with the
// source line and the module name.
#pragma once

#include "platform/corvane.h"

#define NAPDESC_ALLOC(count, size) BlockAlloc((count), (size), __LINE__, u"NAPDesc")
#define NAPDESC_RESIZE(block, bytes) BlockResize((block), (bytes), __LINE__, u"NAPDesc")
// The kernel's answer to a free is not needed: a block handed back is gone either way.
#define NAPDESC_FREE(block) ((void)BlockFree((block), __LINE__, u"NAPDesc"))
