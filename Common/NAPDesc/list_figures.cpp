// LINE ABS, LINE REL, POLY and SET POLY in the faithful reading: the counted lists of
// points_lines.cpp and rect_poly.cpp, read the same way, handed to the faithful reading's
// builders (the pel stamped along the path; the polygon filled as its fill mode fills).
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/point_list.h"
#include "Common/NAPDraw/builders.h"

namespace {

constexpr CountedShape kLineAbs = {ListStart::kCurrentPoint, ListRest::kAbsolute,
                                   ListMoves::kToLastEntry, AddStampedPolyline};
constexpr CountedShape kLineRel = {ListStart::kCurrentPoint, ListRest::kRunningSum,
                                   ListMoves::kToLastEntry, AddStampedPolyline};
constexpr CountedShape kPoly = {ListStart::kCurrentPoint, ListRest::kRunningSum,
                                ListMoves::kNowhere, AddStampedPolygon};
constexpr CountedShape kSetPoly = {ListStart::kFirstOperand, ListRest::kRunningSum,
                                   ListMoves::kToFirstEntry, AddStampedPolygon};

}  // namespace

int32_t PdiLineListFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                            bool relative) {
  return RunCountedInstruction(in, bytes, ctx, relative ? kLineRel : kLineAbs);
}

int32_t PdiPolyFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool set) {
  return RunCountedInstruction(in, bytes, ctx, set ? kSetPoly : kPoly);
}
