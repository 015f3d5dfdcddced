// Rectangle and polygon instructions.
// (Placeholder: accepts the instruction and consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t PdiRect(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSetRect(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiPoly(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSetPoly(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
