// The vector kernel's finding store: where the filter puts what its diagnostics find while a
// host listens, beside the drawing it fills, and where the host reads them back. Painting and
// the drawing's objects never see it.
//
// The store belongs to the calling thread: a host that loads pictures on several threads
// listens on each. Listening clears it; every parse that finds a listener starts it afresh
// (VxFindingsBegin), so after a load it holds that load's findings. Adjacent findings of one
// rule about consecutive bytes join into one (and listed characters into runs); past
// kVxFindingsKept records only counts grow.
#pragma once

#include "platform/nap_findings.h"
#include "platform/nap_platform.h"
#include "platform/vextrel.h"

// What a host listens for (bits of VxFindingsListen's mode).
constexpr int32_t kVxListenFindings = 1;   // the findings
constexpr int32_t kVxListenListing = 2;    // and a kRuleListed record per instruction

constexpr int32_t kVxFindingsKept = 200000;

extern "C" {

// Host: listen on this thread with mode (kVxListen* bits), or stop with 0. Clears the store.
VEXTREL_API void NAP_CDECL VxFindingsListen(int32_t mode);
// Host: records kept since the last parse began, and one of them (1, or kVxBadArgument).
VEXTREL_API int32_t NAP_CDECL VxFindingsCount(void);
VEXTREL_API int32_t NAP_CDECL VxFindingAt(int32_t index, NapFinding* finding);
// Host: findings of rule since the last parse began, kept or not (joined ones count once).
VEXTREL_API int32_t NAP_CDECL VxFindingsOfRule(int32_t rule);

// The filter's side, declared with the filter's other imports in platform/vextrel.h:
// VxFindingsWanted, the mode a host listens with on this thread (0: nobody listens);
// VxFindingsBegin, a parse begins and the store is emptied; VxFindingPut, one finding
// (copied), nothing while nobody listens.

}  // extern "C"
