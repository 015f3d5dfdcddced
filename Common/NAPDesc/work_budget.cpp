// The work budget of a faithful load (work_budget.h).
#include "Common/NAPDesc/work_budget.h"

#include <algorithm>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"

// The work limit's bit is a finding's number too: it must not be one of the told bounds'.
static_assert((kLimitWork & (kToldHatchBoxes | kToldPatternsPlain | kToldPatternBoxes |
                             kToldBlinkRepaints)) == 0,
              "the work limit shares a bit with a bound told to a listener");

WorkBudget WorkBudgetFor(uint32_t fileLength) {
  const int64_t allowed = std::min(kWorkMost, kWorkFixed + kWorkPerByte * int64_t{fileLength});
  return {allowed, allowed};
}

bool ChargeWork(NapContext* ctx, int64_t units) {
  FaithfulState* s = ctx->faithful;
  if (s == nullptr) return true;
  if (units > s->work.left) {
    s->work.left = 0;
    NoteLimit(ctx, kLimitWork);   // named once, in limitsMet and to a listener
    return false;
  }
  s->work.left -= units;
  return true;
}
