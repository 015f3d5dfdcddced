// Memory of the nap module: every block comes from the imaging kernel, tagged with the
// source line and the module name.
#pragma once

#include "platform/corvane.h"

#define NAP_ALLOC(count, size) BlockAlloc((count), (size), __LINE__, u"nap")
// The kernel's answer to a free is not needed: a block handed back is gone either way.
#define NAP_FREE(block) ((void)BlockFree((block), __LINE__, u"nap"))
