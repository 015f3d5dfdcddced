// Arc instructions.
// (Placeholder: accepts the instruction and consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t PdiArc(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSetArc(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
