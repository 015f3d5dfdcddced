// Text runs. (Placeholder: consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t CollectText(NapContext*, NapInput*, const uint8_t*) { return kNapOk; }
