// The opcode set: one byte per statement kind. The values are fixed by the
// keyword table, by pre-tokenised program files and by the flow-control
// entries that reuse them as block kinds.
#pragma once

#include <cstdint>

namespace voq {

using Opcode = std::uint8_t;

namespace opcode {
// Statements that the "*" prompt may run (1 to 56).
inline constexpr Opcode kFirstPrompt = 1;
inline constexpr Opcode kLastPrompt = 56;
inline constexpr Opcode kVrestore = 1;
inline constexpr Opcode kA = 2;
inline constexpr Opcode kAs = 3;
inline constexpr Opcode kBye = 4;
inline constexpr Opcode kC = 6;  // assignment, also every line beginning with '#' or '$'
inline constexpr Opcode kCa = 7;
inline constexpr Opcode kCall = 8;
inline constexpr Opcode kCh = 9;  // ch and cls
inline constexpr Opcode kCl = 10;
inline constexpr Opcode kCs = 11;
inline constexpr Opcode kClose = 12;
inline constexpr Opcode kFoot = 13;
inline constexpr Opcode kKillf = 16;
inline constexpr Opcode kLoad = 17;
inline constexpr Opcode kLoopwhile = 18;
inline constexpr Opcode kRead = 21;
inline constexpr Opcode kRewind = 22;
inline constexpr Opcode kRun = 23;
inline constexpr Opcode kSeek = 24;
inline constexpr Opcode kT = 25;
inline constexpr Opcode kTh = 27;
inline constexpr Opcode kTs = 28;
inline constexpr Opcode kTsh = 29;
inline constexpr Opcode kUntil = 30;
inline constexpr Opcode kWr = 31;  // wr and write
inline constexpr Opcode kXchain = 32;
inline constexpr Opcode kXcall = 33;
inline constexpr Opcode kXs = 34;
inline constexpr Opcode kAh = 36;
inline constexpr Opcode kCe = 37;
inline constexpr Opcode kDebug = 39;
inline constexpr Opcode kDir = 42;
inline constexpr Opcode kEdit = 43;
inline constexpr Opcode kList = 46;
inline constexpr Opcode kPause = 48;
inline constexpr Opcode kPoke = 49;
inline constexpr Opcode kVnew = 52;
inline constexpr Opcode kVsave = 53;

// Statements that only a program may hold.
inline constexpr Opcode kDeclare = 61;
inline constexpr Opcode kR = 65;
inline constexpr Opcode kThen = 66;
inline constexpr Opcode kXi = 67;
inline constexpr Opcode kLoopcount = 68;  // _loopcount
inline constexpr Opcode kLoopfor = 69;
inline constexpr Opcode kLoopvar = 70;  // _loopvar
inline constexpr Opcode kElse = 71;
inline constexpr Opcode kElseif = 72;
inline constexpr Opcode kEndopt = 73;  // _endopt
inline constexpr Opcode kExit = 74;
inline constexpr Opcode kHelp = 75;
inline constexpr Opcode kIf = 76;
inline constexpr Opcode kNumfunc = 77;
inline constexpr Opcode kOption = 78;
inline constexpr Opcode kProc = 79;
inline constexpr Opcode kRepeat = 80;
inline constexpr Opcode kReturn = 81;
inline constexpr Opcode kStrfunc = 82;
inline constexpr Opcode kUnknown = 83;  // _Unknown: the first word is no keyword

// Opcodes 85 to 98 carry a code-line index instead of a text.
inline constexpr Opcode kEndif = 85;
inline constexpr Opcode kEndfunc = 86;
inline constexpr Opcode kEndloop = 87;
inline constexpr Opcode kEndmenu = 88;
inline constexpr Opcode kEndproc = 89;
inline constexpr Opcode kLoop = 90;
inline constexpr Opcode kMenu = 91;
inline constexpr Opcode kFstopt = 92;   // _fstopt
inline constexpr Opcode kJendif = 93;   // _jendif
inline constexpr Opcode kJf = 94;       // _jf
inline constexpr Opcode kJj = 95;       // _jj
inline constexpr Opcode kRefend = 96;   // _refend
inline constexpr Opcode kRefnxt = 97;   // _refnxt
inline constexpr Opcode kRepeats = 98;

// Kinds of flow entries that exist only while compiling.
inline constexpr Opcode kAftsub = 105;  // _aftsub
inline constexpr Opcode kInit = 106;    // _init
inline constexpr Opcode kNotyet = 107;  // _notyet
}  // namespace opcode

// Whether a code line of this opcode holds a code-line index, not a text.
constexpr bool hasLineOperand(int op) { return op >= opcode::kEndif && op <= opcode::kRepeats; }

// Whether a statement typed at the "*" prompt may run.
constexpr bool promptMayRun(int op) { return op >= opcode::kFirstPrompt && op <= opcode::kLastPrompt; }

}  // namespace voq
