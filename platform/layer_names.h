// The names the faithful reading gives the layers of its drawing, which a host reads back
// (nap's frames and its list of bounds met, cli/drawing_layers.h): the one place they are
// spelled.
#pragma once

// A frame of a replay that holds the picture before it: the prefix, then the tenths of a
// second in decimal digits (WAIT's sum).
constexpr char kFrameHoldPrefix[] = "Frame: hold ";
// A frame that a screen clear opens, with no hold of its own.
constexpr char kFrameClearName[] = "Frame: clear";
// A bound of the walk that stopped part of the file: the prefix, then the bound in words.
constexpr char kLimitMetPrefix[] = "Limit met: ";
