// Colour instructions.
// (Placeholder: accepts the instruction and consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t PdiSetColor(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSelectColor(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t DefaultColorMap(NapContext*, int32_t) { return kNapOk; }
