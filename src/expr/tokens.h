// The token codes of the expression scanner. The `if` word has the opcode
// of the `if` statement, and a function or procedure name has the kind of
// its label (numeric function, string function, procedure).
#pragma once

#include <cstdint>

namespace voq::token {

using Code = std::uint8_t;

inline constexpr Code kNone = 0;  // no token pending

inline constexpr Code kEndOfText = 229;
inline constexpr Code kNumber = 198;
inline constexpr Code kNumberTooBig = 200;
inline constexpr Code kNumVariable = 199;   // #name
inline constexpr Code kStrVariable = 201;   // $name
inline constexpr Code kLoneHash = 212;      // '#' not followed by a letter
inline constexpr Code kLoneDollar = 213;    // '$' not followed by a letter
inline constexpr Code kNumFunction = 77;    // *name of a numeric function
inline constexpr Code kStrFunction = 82;    // *name of a string function
inline constexpr Code kProcedure = 79;      // *name of a procedure
inline constexpr Code kUnknownFunction = 204;
inline constexpr Code kBareName = 206;
inline constexpr Code kQuoted = 208;
inline constexpr Code kUnknownChar = 205;

inline constexpr Code kLeftParen = 191;
inline constexpr Code kRightParen = 192;
inline constexpr Code kComma = 193;
inline constexpr Code kColon = 194;
inline constexpr Code kLeftBracket = 195;
inline constexpr Code kRightBracket = 196;

inline constexpr Code kPlus = 180;
inline constexpr Code kMinus = 181;
inline constexpr Code kPlusPlus = 178;
inline constexpr Code kMinusMinus = 179;
inline constexpr Code kPlusEquals = 183;
inline constexpr Code kMinusEquals = 184;
inline constexpr Code kMultiply = 185;
inline constexpr Code kDivide = 186;

inline constexpr Code kLess = 171;
inline constexpr Code kLessEqual = 172;
inline constexpr Code kEquals = 173;
inline constexpr Code kDoubleEquals = 177;
inline constexpr Code kNotEqual = 176;
inline constexpr Code kGreaterEqual = 174;
inline constexpr Code kGreater = 175;

inline constexpr Code kOr = 182;
inline constexpr Code kAnd = 187;
inline constexpr Code kNot = 190;
inline constexpr Code kMod = 188;
inline constexpr Code kRem = 189;
inline constexpr Code kIf = 76;
inline constexpr Code kHas = 209;
inline constexpr Code kContains = 210;
inline constexpr Code kTo = 218;
inline constexpr Code kStep = 217;
inline constexpr Code kTimes = 216;

// The seven relation operators.
inline constexpr bool isRelop(Code code) { return code >= kLess && code <= kDoubleEquals; }

// The tokens that begin a string operand.
inline constexpr bool isStringOperand(Code code) {
  return code == kQuoted || code == kStrVariable || code == kStrFunction;
}

}  // namespace voq::token
