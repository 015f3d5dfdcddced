// Control and attribute instructions.
// (Placeholder: accepts the instruction and consumes nothing.)
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"

int32_t LogicalPelSize(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiText(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiField(NapInput*, const uint8_t*, NapContext*) { return kNapOk; }
int32_t PdiReset(uint8_t, NapContext*) { return kNapOk; }
int32_t PdiDomain(uint8_t, NapContext*) { return kNapOk; }
int32_t PdiTexture(uint8_t, NapContext*) { return kNapOk; }
