// Calling convention and export macros shared by the filter, the two kernels and the host.
//
// Every function that crosses a module boundary (the filter's two entry points, every kernel
// operation, the host's RowCallback) uses the cdecl convention, so that a 32-bit Windows host
// and our Linux tools agree on how arguments are passed.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define NAP_CDECL __cdecl
#define NAP_EXPORT __declspec(dllexport)
#define NAP_IMPORT __declspec(dllimport)
#else
#define NAP_CDECL
#define NAP_EXPORT __attribute__((visibility("default")))
#define NAP_IMPORT
#endif

// True where pointers and handles take 4 bytes: the layout in which every given record offset
// holds exactly. Elsewhere pointer fields widen and the offsets after them move.
#define NAP_POINTERS_ARE_4_BYTES (UINTPTR_MAX == 0xFFFFFFFFu)

// Records exchanged with the host or the kernels are 4-byte packed on every target: doubles
// sit at offsets that are multiples of 4 only (a VertexEntry is 28 bytes).
#define NAP_PACK_BEGIN _Pragma("pack(push, 4)")
#define NAP_PACK_END _Pragma("pack(pop)")
