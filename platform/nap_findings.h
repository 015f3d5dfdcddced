// Findings: what a file does that a terminal would not, as the parser meets it. The filter
// hands each one to the vector kernel's finding store (platform/vextrel_findings.h) while a host
// listens; the host words them (cli/check_rules.cpp). One record, 24 bytes, no pointers, so
// every module agrees on it.
//
// A finding names the bytes it is about (offset and length in the file), the byte that began
// the instruction or control they belong to, a rule, and two numbers whose meaning the rule
// gives (an index, a count, a limit). The byte listing travels the same way: one record of
// kRuleListed per instruction of the file, its operand lengths in the numbers.
#pragma once

#include <cstdint>

struct NapFinding {
  uint32_t offset;   // first byte concerned, from the start of the file
  uint32_t length;   // bytes concerned, 0 for a fact about the file as a whole
  int32_t rule;      // kRule*
  int32_t code;      // the byte that began the instruction or control, -1 for none
  int32_t a;         // the rule's first number
  int32_t b;         // the rule's second number
};
static_assert(sizeof(NapFinding) == 24, "NapFinding is exchanged between modules");

// How bad a finding is: an error is a fault of the file (a terminal would draw something other
// than its author meant, or nothing); a warning is a thing a terminal passes over or a limit
// met; a note is a fact (the profile guessed).
constexpr int32_t kFindingError = 2;
constexpr int32_t kFindingWarning = 1;
constexpr int32_t kFindingNote = 0;

// The rules. Numbers are kept for good: new rules take new numbers.
enum NapRule : int32_t {
  kRuleListed = 0,                  // not a finding: one instruction of the byte listing
  kRuleOperandsWithoutOpcode = 1,   // a: bytes
  kRulePassedOver = 2,              // control or code this reading passes over
  kRuleNotInReading = 3,            // an instruction this reading does not carry out
  kRuleTruncatedInstruction = 4,    // a: operand bytes, b: bytes an operand takes
  kRuleEndsInsideInstruction = 5,   // the file ends before the instruction is complete
  kRuleOffScreen = 6,               // a: x, b: y (operand units) of an absolute point
  kRuleTruncatedEscape = 7,         // ESC without its final byte
  kRuleNullDesignation = 8,         // a set designated as the empty set
  kRuleSetNotDrawn = 9,             // a: final byte, b: 1 multi-byte set
  kRuleDanglingShift = 10,          // a single shift with no character after it
  kRuleUndefinedMacro = 11,         // a: name
  kRuleMacroTooDeep = 12,           // a: depth bound
  kRuleUnterminatedDefinition = 13, // a: the DEF control's byte
  kRuleBadDefinition = 14,          // a: the name byte (-1 none)
  kRuleBadTexture = 15,             // a: the code given
  kRuleUndefinedPattern = 16,       // a: pattern number
  kRuleUndefinedDrcs = 17,          // a: character code
  kRuleBadRepeat = 18,              // a: the count byte (-1 none)
  kRuleVertexOverflow = 19,         // a: vertices given, b: vertices kept
  kRuleColorBeyondMap = 20,         // a: index, b: entries in the map
  kRuleLimitMet = 21,               // a: the limit's bit (kLimit*)
  kRuleObjectFraming = 22,          // a: what is wrong (kFraming*), b: declared length
  kRuleProfileGuessed = 23,         // a: 1 plain, 2 Prodigy; b: why (kGuess*)
  kRuleNoOperands = 24,             // an instruction that takes operands given none
  kRuleCount = 25,
};

// The reasons of kRuleProfileGuessed.
constexpr int32_t kGuessNoProdigySigns = 0;    // nothing marks a Prodigy page
constexpr int32_t kGuessProdigyOpening = 1;    // the page opens as Prodigy's pages do
constexpr int32_t kGuessProdigyObject = 2;     // the file is a Prodigy object
constexpr int32_t kGuessAsked = 3;             // the profile was asked for, not guessed

// What kRuleObjectFraming found (b: the object's declared length).
constexpr int32_t kFramingCutShort = 1;         // the file ends inside the object
constexpr int32_t kFramingBytesAfter = 2;       // bytes follow the object's declared end

struct NapRuleInfo {
  const char* name;   // the rule's name in listings and JSON, lower case with dashes
  int32_t severity;   // kFinding*
};

inline constexpr NapRuleInfo kNapRules[kRuleCount] = {
    {"listed", kFindingNote},
    {"operands-without-opcode", kFindingError},
    {"passed-over", kFindingWarning},
    {"not-in-reading", kFindingWarning},
    {"truncated-instruction", kFindingError},
    {"ends-inside-instruction", kFindingError},
    {"off-screen", kFindingWarning},
    {"truncated-escape", kFindingError},
    {"null-designation", kFindingWarning},
    {"set-not-drawn", kFindingWarning},
    {"dangling-single-shift", kFindingError},
    {"undefined-macro", kFindingError},
    {"macro-too-deep", kFindingError},
    {"unterminated-definition", kFindingWarning},
    {"bad-definition", kFindingError},
    {"bad-texture", kFindingError},
    {"undefined-pattern", kFindingWarning},
    {"undefined-drcs", kFindingWarning},
    {"bad-repeat", kFindingError},
    {"vertex-overflow", kFindingError},
    {"color-beyond-map", kFindingWarning},
    {"limit-met", kFindingWarning},
    {"object-framing", kFindingError},
    {"profile-guessed", kFindingNote},
    {"no-operands", kFindingWarning},
};
