// Point and line instructions.
// (Placeholder: accepts the instruction and consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t PdiPointSetAbs(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiPointSetRel(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiLineAbs(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiLineRel(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSetLineAbs(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiSetLineRel(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
