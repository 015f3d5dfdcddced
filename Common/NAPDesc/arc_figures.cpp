// ARC and SET & ARC in the faithful reading: the circles and arcs of arcs.cpp, read the same
// way, handed to the faithful reading's builders (cut to the screen, snapped to its pixels,
// drawn as its ellipses or pixel curves, hatched, highlighted).
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDraw/builders.h"

const ArcFigures kScreenArcFigures = {AddScreenCircle, AddScreenArc, AddScreenFilledArc,
                                      AddScreenCircleThroughPoints};

int32_t PdiArcFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return PdiArcWith(in, bytes, ctx, kScreenArcFigures);
}
