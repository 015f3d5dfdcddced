// Macros of the faithful reading: the store of recorded bodies, the bounds that keep a hostile
// file harmless, and the state of the macros running.
//
// A body is recorded from DEF MACRO, DEFP MACRO or DEFT MACRO and its name byte (0x20-0x7F) up
// to END or the next DEF control; an empty body deletes the name. Invoking a name processes its
// body as if the bytes had arrived at that point (Common/NAPParser/macro_run.h).
//
// DEFP runs its body while it arrives, and a call of its own name there does nothing. The
// body keeps that call's bytes, so a later call of the macro meets it again: there too it does
// nothing (a DEFP macro never runs inside itself, directly or through other macros), and each
// call draws what the definition drew instead of recursing to the depth bound. A DEF MACRO
// body that calls itself has no such rule and stops at the depth bound. Definitions
// arrive only in the file itself (a body cannot hold a DEF control or END), so no body is
// replaced while one runs, and deletion (RESET, an empty body) only forgets names.
//
// Bounds, each met at most once per walk and recorded in limitsMet (faithful_state.h):
// - kMacroBodyLimit bytes in one body: a longer body is not kept (its name is forgotten);
// - kMacroStoreLimit bytes in all bodies: a body that would pass it is not kept;
// - kMacroDepthLimit macros running inside one another: a deeper invocation does nothing;
// - kExpansionLimit bytes processed from bodies in one walk: the walk stops there.
// Whatever was drawn before a bound was met stays drawn.
#pragma once

#include <cstdint>

struct NapContext;

constexpr int32_t kMacroNames = 96;              // names 0x20..0x7F
constexpr uint8_t kFirstMacroName = 0x20;
constexpr uint32_t kMacroBodyLimit = 4096;       // bytes of one body
constexpr uint32_t kMacroStoreLimit = 65536;     // bytes of all bodies together
constexpr int32_t kMacroDepthLimit = 16;         // macros running inside one another
constexpr uint32_t kExpansionLimit = 4000000;    // bytes processed from bodies per walk

// Bits of FaithfulState::limitsMet.
constexpr int32_t kLimitMacroBody = 1;
constexpr int32_t kLimitMacroStore = 2;
constexpr int32_t kLimitMacroDepth = 4;
constexpr int32_t kLimitExpansion = 8;
constexpr int32_t kLimitObjects = 16;   // the draw walk's objects (faithful_state.h)

constexpr uint32_t kNoDefinition = 0xFFFFFFFFu;

struct MacroStore {
  uint32_t offset[kMacroNames];   // where each body begins in bytes
  uint32_t length[kMacroNames];   // bytes of each body; 0: the name is undefined
  uint32_t used;                  // bytes of bytes holding bodies (kept ones and forgotten)
  uint8_t* bytes;                 // kMacroStoreLimit bytes, allocated at the first body; or null
  int32_t depth;                  // macros running now, 0..kMacroDepthLimit
  int32_t cancelled;              // 1: CAN came; every running macro ends
  uint32_t expanded;              // bytes processed from bodies in this walk
  int32_t recordingName;          // DEFP MACRO's name while its body arrives, or -1
  uint32_t recordingStart;        // file position of that body's first byte
  uint8_t recordedByDefp[kMacroNames];   // 1: the body came from DEFP MACRO
  uint8_t running[kMacroNames];          // 1: a DEFP macro running now (it never nests)
};

// Hands back the byte block (the record itself is the driver's).
void ReleaseMacroBytes(MacroStore* m);

// Forgets every name and the running state; keeps the byte block for reuse.
void ClearMacros(MacroStore* m);

// Every name forgotten (RESET's macro bit). Nothing while no store exists.
void DeleteAllMacros(NapContext* ctx);

// Records body (length bytes) under name (0x20-0x7F; other names keep nothing): an empty body
// deletes the name. 1, kNapNoMemory without a byte block, or 0 when a bound refused the body
// (noted in limitsMet).
[[nodiscard]] int32_t DefineMacro(NapContext* ctx, uint8_t name, const uint8_t* body,
                                  uint32_t length);

// The body of name, or null when it is undefined (*length 0).
[[nodiscard]] const uint8_t* MacroBody(const NapContext* ctx, uint8_t name, uint32_t* length);

// Marks name's body as recorded by DEFP MACRO (after DefineMacro kept it).
void MarkDefpBody(NapContext* ctx, uint8_t name);

// True when name is a DEFP macro running now: a call of it does nothing.
[[nodiscard]] bool DefpRunning(const NapContext* ctx, uint8_t name);

// Notes that name's body starts (running 1; DEFP bodies only) or ends (0) running.
void NoteRunning(NapContext* ctx, uint8_t name, uint8_t running);

// Notes a bound met in this walk.
void NoteLimit(NapContext* ctx, int32_t limit);

// True when the walk must stop here (the expansion bound or the work budget was met, the draw
// walk's objects are spent, or a repaint walk reached its WAIT).
[[nodiscard]] bool WalkHalted(const NapContext* ctx);
