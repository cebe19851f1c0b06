// The arguments of a built-in function call: read as for a procedure call
// (except for `*escape_symbols`, which reads its own), checked by the
// function's class, and prepared for the function.
#include <cstdint>

#include "interp/builtins.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

bool isText(const Arguments& args, int n) { return args.argkind(n) == token::kStrVariable; }
bool isNumber(const Arguments& args, int n) { return args.argkind(n) == token::kNumVariable; }

std::int32_t low16(std::int32_t value) { return static_cast<std::int16_t>(value); }

// Whether the arguments on top fit the class.
bool fits(const Arguments& args, ArgumentClass kind) {
  int count = args.argcount();
  switch (kind) {
    case ArgumentClass::kNone: return count == 0;
    case ArgumentClass::kNumber: return count == 1 && isNumber(args, 1);
    case ArgumentClass::kNumberOrText: return count == 1 && (isNumber(args, 1) || isText(args, 1));
    case ArgumentClass::kText: return count == 1 && isText(args, 1);
    case ArgumentClass::kTwoTexts: return count == 2 && isText(args, 1) && isText(args, 2);
    case ArgumentClass::kNameAndMode:
      return (count == 1 || count == 2) && isText(args, 1) && (count == 1 || isText(args, 2));
    case ArgumentClass::kTextStartLength:
      return count == 3 && isText(args, 1) && isNumber(args, 2) && isNumber(args, 3);
    case ArgumentClass::kOwnSyntax: return false;
  }
  return false;
}

// A mode is a letter w, a, x or r (either case), alone or with '+'; any
// other mode is reported and read as "r".
void checkMode(Interpreter& in, char* mode) {
  mode[0] = foldLower(mode[0]);
  bool letter = mode[0] == 'w' || mode[0] == 'a' || mode[0] == 'x' || mode[0] == 'r';
  bool rest = mode[1] == '\0' || (mode[1] == '+' && mode[2] == '\0');
  if (letter && rest) return;
  in.reporter.reportBadArgument("*open (bad mode)", severity::kStop);
  strcopy(mode, "r", kTextSize);
}

void prepare(Interpreter& in, ArgumentClass kind, BuiltinCall& call) {
  const Arguments& args = in.arguments;
  StringStore& strings = in.strings;
  switch (kind) {
    case ArgumentClass::kNumber:
      call.number = low16(args.argnum(1));
      break;
    case ArgumentClass::kNumberOrText:
      call.numeric = isNumber(args, 1);
      if (call.numeric) {
        call.number = args.argnum(1);
        break;
      }
      [[fallthrough]];
    case ArgumentClass::kText:
      args.argstr(call.text, 1);
      strings.strrender(call.text, kTextSize);
      break;
    case ArgumentClass::kTwoTexts:
      args.argstr(call.text, 1);
      args.argstr(call.second, 2);
      break;
    case ArgumentClass::kNameAndMode:
      args.argstr(call.text, 1);
      strings.strrender(call.text, kTextSize);
      if (args.argcount() == 2) {
        args.argstr(call.second, 2);
        strings.strexpand(call.second, kTextSize);
      } else {
        strcopy(call.second, "r", kTextSize);
      }
      break;
    case ArgumentClass::kTextStartLength:
      args.argstr(call.text, 1);
      strings.strrender(call.text, kTextSize);
      call.number = low16(args.argnum(2));
      call.length = low16(args.argnum(3));
      break;
    case ArgumentClass::kNone:
    case ArgumentClass::kOwnSyntax:
      break;
  }
}

// `*escape_symbols`: '(', a quoted string or a $ variable, ')'. A string
// function's call is not taken here.
bool readOwnSyntax(Interpreter& in, BuiltinCall& call) {
  Scanner& scanner = in.scanner;
  if (!scanner.lxaccept(token::kLeftParen)) return false;
  token::Code code = scanner.gettok();
  if (code != token::kQuoted && code != token::kStrVariable) return false;
  in.evaluator.strval(call.text);
  scanner.eattok();
  return scanner.lxaccept(token::kRightParen);
}

}  // namespace

bool prepareBuiltinCall(Interpreter& in, const BuiltinRow& row, int code, const char* name,
                        BuiltinCall& call) {
  // Messages name the function as called, in lower case with its '*'.
  std::size_t length = 0;
  for (; name[length] != '\0' && length + 1 < sizeof call.name; ++length) {
    call.name[length] = foldLower(name[length]);
  }
  call.name[length] = '\0';

  bool fit = false;
  if (row.arguments == ArgumentClass::kOwnSyntax) {
    fit = readOwnSyntax(in, call);
  } else {
    Arguments& args = in.arguments;
    int below = args.depth();
    bool read = args.parglist(code);
    if (args.depth() == below) return false;  // out of memory, reported
    // A list that broke off has been reported already.
    if (!read && args.argcount() > 0) {
      args.argpop();
      return false;
    }
    fit = fits(args, row.arguments);
    if (fit) prepare(in, row.arguments, call);
    args.argpop();
  }
  if (!fit) in.reporter.reportBadArgument(call.name, severity::kStop);
  if (fit && row.arguments == ArgumentClass::kNameAndMode) checkMode(in, call.second);
  return fit;
}

}  // namespace voq
