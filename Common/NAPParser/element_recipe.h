// Element recipes: files that a Prodigy page author's tool kept beside its objects, and that
// archives hold as pictures. A recipe opens with the 8 bytes "GCULIST" and a NUL, two bytes
// more, then groups, each a NUL, its kind and its length (16 bits, low byte first, counting
// what follows the group's four bytes); a group holds numbered items, each its number, the
// group's kind again, its length (as the group's) and its bytes. The groups tile the file and
// the items tile their group.
//
// What the bytes say, the format being undocumented: the first group (kind 1) names the
// recipe and lists its elements; each further group (kind 2) is one element of the page, drawn
// in two codings: item 7 is NAPLPS that sets its own position (SET & RECTANGLE, a DOMAIN, ...)
// and item 9 the drawing state it starts from (DOMAIN, TEXT, TEXTURE, SELECT COLOR, with NUL
// fill); items 11 and 10 are the same drawing from the element's origin and its state. The
// page is the elements, in file order, each as item 9 then item 7; drawing both codings would
// draw every element twice, once in the wrong place.
#pragma once

#include <cstdint>

#include "Common/NAPParser/prodigy_object.h"

// 1 when bytes[0, length) are an element recipe whose groups and items tile it exactly; spans
// then lists, for each element group, its item 9 and its item 7, in file order (count may be
// 0; a recipe of more than kPresentationSpansMax spans keeps the first ones). 0 for anything
// else, spans then empty. A file cut inside a group is no recipe.
[[nodiscard]] int32_t FindRecipeDrawing(const uint8_t* bytes, uint32_t length,
                                        PresentationSpans* spans);
