// The work budget of a faithful load (work_budget.h).
#include "Common/NAPDesc/work_budget.h"

#include <algorithm>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/standard_state.h"

WorkBudget WorkBudgetFor(uint32_t fileLength) {
  const int64_t allowed = std::min(kWorkMost, kWorkFixed + kWorkPerByte * int64_t{fileLength});
  return {allowed, allowed};
}

bool ChargeWork(NapContext* ctx, int64_t units) {
  StandardState* s = ctx->standard;
  if (s == nullptr) return true;
  if (units > s->work.left) {
    s->work.left = 0;
    s->limitsMet |= kLimitWork;
    return false;
  }
  s->work.left -= units;
  return true;
}
