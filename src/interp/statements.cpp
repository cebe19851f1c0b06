/*
 * Maps every opcode to the executor that runs its code lines, and marks whether the small build
 * keeps that statement. The whole table is one constant array, handed out as a read-only span, and
 * a compile-time check rejects any opcode listed twice. The rows are grouped by where a statement
 * may appear: at the prompt, only inside a program, or as a line that carries a code-line index.
 * Several opcodes share one executor, such as assign for c and cs, and rows with a null executor
 * name opcodes that nothing runs yet.
 */
#include "interp/statements.h"

#include "debugger/debugger.h"
#include "interp/conditionals.h"
#include "interp/loops.h"
#include "interp/procedures.h"
#include "io/assignment.h"
#include "io/external_programs.h"
#include "io/file_statements.h"
#include "io/input_statements.h"
#include "io/menus.h"
#include "io/screen_statements.h"
#include "shell/edit_statement.h"
#include "shell/runtime_statement.h"
#include "shell/system_commands.h"
#include "vars/save_files.h"

namespace voq {

namespace {

using namespace opcode;

constexpr bool S = true;   // in both builds
constexpr bool L = false;  // large build only

// Every opcode with its executor. The opcodes 105 to 107 are flow entries
// of the compiler only and never run.
constexpr StatementRow kRows[] = {
    // Statements that the "*" prompt may run.
    {kVrestore, vrestoreStatement, L},
    {kA, acceptStatement, S},
    {kAs, acceptKeyStatement, S},
    {kBye, byeStatement, S},
    {kC, assign, S},
    {kCa, cursorStatement, S},
    {kCall, callStatement, S},
    {kCh, clearScreenStatement, S},
    {kCl, clearLineStatement, S},
    {kCs, assign, S},
    {kClose, closeStatement, S},
    {kFoot, footStatement, S},
    {kKillf, killfStatement, S},
    {kLoad, loadOrRunStatement, S},
    {kLoopwhile, nullptr, L},
    {kRead, readStatement, S},
    {kRewind, rewindStatement, S},
    {kRun, loadOrRunStatement, S},
    {kSeek, seekStatement, S},
    {kT, typeStatement, S},
    {kTh, typeHeldStatement, S},
    {kTs, typeVerbatimStatement, S},
    {kTsh, typeVerbatimHeldStatement, S},
    {kUntil, nullptr, L},
    {kWr, writeStatement, S},
    {kXchain, xchainStatement, S},
    {kXcall, xcallStatement, S},
    {kXs, xsStatement, S},
    {kAh, acceptHeldStatement, L},
    {kCe, clearToScreenEndStatement, L},
    {kDebug, debugStatement, L},
    {kDir, dirStatement, L},
    {kEdit, editStatement, L},
    {kList, listStatement, L},
    {kPause, pauseStatement, L},
    {kPoke, pokeStatement, L},
    {kVnew, vnewStatement, L},
    {kVsave, vsaveStatement, L},

    // Statements that only a program may hold.
    {kDeclare, declareStatement, S},
    {kR, noOperation, S},
    {kThen, noOperation, L},
    {kXi, xiStatement, S},
    {kLoopcount, countedLoopLine, S},
    {kLoopfor, loopforStatement, S},
    {kLoopvar, loopVariableLine, S},
    {kElse, nullptr, L},
    {kElseif, elseifStatement, S},
    {kEndopt, nullptr, L},
    {kExit, exitStatement, S},
    {kHelp, nullptr, L},
    {kIf, ifStatement, S},
    {kNumfunc, headerStatement, S},
    {kOption, nullptr, L},
    {kProc, headerStatement, S},
    {kRepeat, repeatStatement, S},
    {kReturn, returnStatement, S},
    {kStrfunc, headerStatement, S},
    {kUnknown, unrecognizedStatement, S},

    // Lines that carry a code-line index.
    {kEndif, endBlockStatement, S},
    {kEndfunc, endfuncStatement, S},
    {kEndloop, endBlockStatement, S},
    {kEndmenu, endBlockStatement, S},
    {kEndproc, endprocStatement, S},
    {kLoop, openBlockStatement, S},
    {kMenu, openBlockStatement, S},
    {kFstopt, firstOptionLine, S},
    {kJendif, jumpToEndifLine, S},
    {kJf, jumpIfFalseLine, S},
    {kJj, jumpLine, S},
    {kRefend, refendLine, S},
    {kRefnxt, nullptr, L},
    {kRepeats, repeatsLine, S},
};

// Compares each pair of rows once, since j starts past i. The quadratic scan costs nothing at run
// time because only the static_assert evaluates it. It returns true for a table whose opcodes are
// all distinct.
constexpr bool eachOpcodeOnce() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    for (std::size_t j = i + 1; j < std::size(kRows); ++j) {
      if (kRows[i].opcode == kRows[j].opcode) return false;
    }
  }
  return true;
}

// A duplicated opcode stops the build here, so each opcode has exactly one executor and one
// small-build flag.
static_assert(eachOpcodeOnce(), "an opcode has one row in the statement table");

}  // namespace

// The span views the static array itself, so callers get no copy and the rows stay valid for the
// whole run.
std::span<const StatementRow> statementRows() { return kRows; }

}  // namespace voq
