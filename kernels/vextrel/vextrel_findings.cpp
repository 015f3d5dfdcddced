// The finding store of platform/vextrel_findings.h: one per thread, a plain vector of records
// and a count per rule.
#include "platform/vextrel_findings.h"

#include <array>
#include <vector>

#include "kernels/vextrel/vextrel_host.h"

namespace {

struct FindingStore {
  int32_t mode = 0;
  std::vector<NapFinding> kept;
  std::array<int32_t, kRuleCount> perRule{};
  // The last finding and the last listing record kept (listing records come between findings).
  size_t lastFinding = kNone;
  size_t lastListed = kNone;
  static constexpr size_t kNone = ~size_t{0};
};

thread_local FindingStore tStore;

void Clear(FindingStore& store) {
  store.kept.clear();
  store.perRule.fill(0);
  store.lastFinding = FindingStore::kNone;
  store.lastListed = FindingStore::kNone;
}

// Listing records of characters (a -1) join into runs; a's sum is kept as it was.
constexpr int32_t kListedCharacters = -1;

// The last record takes the new one when both are of one rule and the new bytes follow on.
bool Joins(const NapFinding& last, const NapFinding& f) {
  if (last.rule != f.rule || last.length == 0 || last.offset + last.length != f.offset) {
    return false;
  }
  if (f.rule == kRuleListed) return f.a == kListedCharacters && last.a == kListedCharacters;
  return f.rule == kRuleOperandsWithoutOpcode || f.rule == kRulePassedOver;
}

}  // namespace

extern "C" {

VEXTREL_API void NAP_CDECL VxFindingsListen(int32_t mode) {
  tStore.mode = mode;
  Clear(tStore);
  if (mode == 0) std::vector<NapFinding>().swap(tStore.kept);
}

VEXTREL_API int32_t NAP_CDECL VxFindingsCount(void) {
  return static_cast<int32_t>(tStore.kept.size());
}

VEXTREL_API int32_t NAP_CDECL VxFindingAt(int32_t index, NapFinding* finding) {
  if (finding == nullptr || index < 0 || static_cast<size_t>(index) >= tStore.kept.size()) {
    return kVxBadArgument;
  }
  *finding = tStore.kept[static_cast<size_t>(index)];
  return 1;
}

VEXTREL_API int32_t NAP_CDECL VxFindingsOfRule(int32_t rule) {
  if (rule < 0 || rule >= kRuleCount) return 0;
  return tStore.perRule[static_cast<size_t>(rule)];
}

VEXTREL_API int32_t NAP_CDECL VxFindingsWanted(void) { return tStore.mode; }

VEXTREL_API void NAP_CDECL VxFindingsBegin(void) { Clear(tStore); }

VEXTREL_API void NAP_CDECL VxFindingPut(const NapFinding* finding) {
  FindingStore& store = tStore;
  if (store.mode == 0 || finding == nullptr || finding->rule < 0 ||
      finding->rule >= kRuleCount) {
    return;
  }
  const bool listed = finding->rule == kRuleListed;
  size_t& last = listed ? store.lastListed : store.lastFinding;
  if (last != FindingStore::kNone && Joins(store.kept[last], *finding)) {
    store.kept[last].length += finding->length;
    if (!listed) store.kept[last].a += finding->a;
    return;
  }
  store.perRule[static_cast<size_t>(finding->rule)] += 1;
  if (store.kept.size() < static_cast<size_t>(kVxFindingsKept)) {
    last = store.kept.size();
    store.kept.push_back(*finding);
  } else {
    last = FindingStore::kNone;
  }
}

}  // extern "C"
