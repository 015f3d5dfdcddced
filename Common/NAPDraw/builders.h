// The object builders: one per kind of object, each turning the drawing state into one object
// record for the vector kernel's ObjectAdd. Results: 1 when the object was added, the failing
// result of ObjectInit or ObjectAdd unchanged, or -1 when a vertex copy cannot be allocated.
// The only drawing-state field written is fillNext, which the fillable kinds consume.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

[[nodiscard]] int32_t AddLineObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2);
[[nodiscard]] int32_t AddRectangleObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2);
[[nodiscard]] int32_t AddPolylineObject(NapContext* ctx);   // reads points, pointCount
[[nodiscard]] int32_t AddPolygonObject(NapContext* ctx);    // reads points, pointCount
[[nodiscard]] int32_t AddCircleObject(NapContext* ctx, double centerX, double centerY,
                                      double radius);
[[nodiscard]] int32_t AddArcObject(NapContext* ctx);         // reads the arc geometry
[[nodiscard]] int32_t AddFilledArcObject(NapContext* ctx);   // reads the arc geometry
[[nodiscard]] int32_t AddTextObject(NapContext* ctx, const char16_t* text);

