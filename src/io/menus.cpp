#include "io/menus.h"

#include <cstring>

#include "base/shared_state.h"
#include "expr/evaluator.h"
#include "expr/matcher.h"
#include "expr/scanner.h"
#include "io/console.h"
#include "io/typed_answer.h"
#include "loader/code_array.h"
#include "platform/host.h"
#include "shell/interpreter.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/text_ops.h"
#include "vars/variables.h"

namespace voq {

namespace {

const char* skipWhite(const char* at) {
  while (isWhite(*at)) ++at;
  return at;
}

// The default prompt's ending says what may be typed.
const char* promptEnding(bool hasAccept, bool hasHelp) {
  if (hasAccept) return hasHelp ? " (or type ? for help): " : ": ";
  return hasHelp ? " (a through $tag, or ? for help): " : " (a through $tag): ";
}

bool asksForHelp(const char* answer) {
  return answer[0] == '?' || prefixmatch(answer, "help");
}

}  // namespace

// What one showing of a menu has gathered while listing its options.
struct Menus::Listing {
  std::size_t base = 0;          // its first record
  int letter = 'a' - 1;          // the last letter given
  bool hasAccept = false;        // an `accept` option was listed
  std::uint16_t helpBody = 0;    // 0: no help section
  int endLine = 0;               // the end of the options, with the prompt text
};

Menus::~Menus() { release(0); }

void Menus::show() {
  const CodeArray& code = code_;
  Console& console = console_;
  Listing menu;
  menu.base = records_.size();

  // The option and help lines are chained: the line after each one holds
  // the index of the next, the last leads to the end of the options.
  int line = shared_.pc;
  for (;;) {
    Opcode op = code.opcodeAt(line);
    if (op == opcode::kEndopt) {
      menu.endLine = line;
      break;
    }
    if (op == opcode::kHelp) {
      menu.helpBody = static_cast<std::uint16_t>(line + 2);
    } else if (op == opcode::kOption) {
      listOption(menu, line);
    } else {
      break;
    }
    int next = code.lineOperandAt(line + 1);
    if (next <= line) break;
    line = next;
  }

  char endmenuText[kTextSize + 1] = "";
  if (menu.endLine != 0) code.copyTextAt(menu.endLine, endmenuText, kTextSize);

  std::uint16_t target = 0;
  while (target == 0) {
    showPrompt(menu, endmenuText);
    // Asking again after the input has ended would never stop.
    if (host_.inputEnded()) {
      reportEndOfInput(host_, reporter_, true);
      break;
    }
    AnswerBuffer answer;
    if (!readAnswer(host_, strings_, answer) && host_.inputIsTerminal()) host_.write("\n");
    if (asksForHelp(answer)) {
      target = menu.helpBody;
      if (target == 0) console.typeline("Sorry... there's no help info on this question.");
    } else {
      target = chosenBody(menu, answer);
      if (target == 0) console.typeline("Please select one of the options shown.");
    }
  }
  release(menu.base);
  if (target != 0) shared_.pc = target;
}

// Lists one option line, unless its condition is false, and records the
// answers that choose it. The text may begin with a condition, then an
// accept list or `notag`, then a ':'.
void Menus::listOption(Listing& menu, int line) {
  char text[kTextSize + 1];
  code_.copyTextAt(line, text, kTextSize);
  const char* at = skipWhite(text);
  if (prefixmatch(at, "if")) {
    at += 2;
    if (!condition(at)) return;
    at = skipWhite(at);
  }

  auto body = static_cast<std::uint16_t>(line + 2);
  bool showLetter = false;
  if (prefixmatch(at, "accept")) {
    menu.hasAccept = true;
    at += 6;
    acceptList(menu, at, body);
  } else {
    ++menu.letter;
    const char tag[2] = {static_cast<char>(menu.letter), '\0'};
    addRecord(tag, body);
    vars_.setstr("$tag", tag);
    if (prefixmatch(at, "notag")) {
      at += 5;
    } else {
      showLetter = true;
    }
  }
  at = skipWhite(at);
  if (*at == ':') ++at;

  char shown[kTextSize + 1];
  strcopy(shown, at, kTextSize);
  if (showLetter) strings_.strprefix("$tag - ", shown, kTextSize);
  strings_.strrender(shown, kTextSize);
  console_.typeline(shown);
}

// '(' condition ')' from `text`, which then points after the ')'. A
// condition that cannot be read counts as false, after its report.
bool Menus::condition(const char*& text) {
  Scanner& scanner = scanner_;
  if (!scanner.lxpush(text)) return false;
  std::int32_t value = 0;
  bool sound = scanner.lxaccept(token::kLeftParen) && evaluator_.numexp(value, severity::kStop) &&
               scanner.lxaccept(token::kRightParen);
  text += scanner.lxoffset();
  scanner.lxpop();
  if (!sound) {
    reporter_.reportBadArgument("option if", severity::kStop);
    return false;
  }
  return value != 0;
}

// '(' item, item ... ')' from `text`, which then points after the ')'.
// Every item is a quoted string or a string variable; its value becomes
// an answer that chooses the option. Anything else ends the list with a
// report: the answers read so far stay, and the option's text goes on
// after the next ')' (or is empty without one).
void Menus::acceptList(Listing&, const char*& text, std::uint16_t body) {
  Scanner& scanner = scanner_;
  if (!scanner.lxpush(text)) return;
  bool sound = scanner.lxaccept(token::kLeftParen);
  while (sound) {
    token::Code item = scanner.gettok();
    if (item != token::kQuoted && item != token::kStrVariable) {
      sound = false;
      break;
    }
    char value[kTextSize + 1];
    evaluator_.strval(value);
    scanner.eattok();
    strings_.strexpand(value, kTextSize);
    addRecord(value, body);
    if (!scanner.lxaccept(token::kComma)) break;
  }
  if (sound) sound = scanner.lxaccept(token::kRightParen);
  const char* rest = text + scanner.lxoffset();
  if (!sound) {
    // The token that broke the list may itself be the ')' of an empty list.
    if (scanner.gettok() == token::kRightParen) {
      rest = text + scanner.lxoffset();
    } else {
      const char* close = std::strchr(rest, ')');
      rest = close != nullptr ? close + 1 : rest + std::strlen(rest);
    }
  }
  scanner.lxpop();
  text = rest;
  if (!sound) reporter_.reportBadArgument("option accept", severity::kStop);
}

void Menus::addRecord(const char* tag, std::uint16_t body) {
  char* saved = strings_.strsave(tag);
  if (saved == nullptr) return;  // out of memory, already reported
  records_.push_back({saved, body});
}

// The `endmenu` text is the whole prompt; without one the default prompt
// follows an empty line (none on the small LCD). A new page starts with
// the answer.
void Menus::showPrompt(const Listing& menu, const char* endmenuText) {
  Console& console = console_;
  char prompt[kTextSize + 1];
  if (endmenuText[0] != '\0') {
    strcopy(prompt, endmenuText, kTextSize);
  } else {
    if (console.scrtype != kSharpLcd) console.typeline("");
    strcopy(prompt, "Please select an option", kTextSize);
    strappend(prompt, promptEnding(menu.hasAccept, menu.helpBody != 0), kTextSize);
  }
  strings_.strrender(prompt, kTextSize);
  console.typetext(prompt);
  shared_.linecount = 0;
}

// The first record whose tag matches the whole answer. Tags are patterns;
// matching a menu answer leaves `$left`, `$match` and `$right` alone.
std::uint16_t Menus::chosenBody(const Listing& menu, const char* answer) {
  for (std::size_t index = menu.base; index < records_.size(); ++index) {
    char pattern[kTextSize + 3] = "^";
    strappend(pattern, records_[index].tag, kTextSize + 1);
    strappend(pattern, "$", kTextSize + 2);
    if (matcher_.match(answer, pattern, false)) return records_[index].body;
  }
  return 0;
}

void Menus::release(std::size_t from) {
  for (std::size_t index = from; index < records_.size(); ++index) {
    strings_.strfree(records_[index].tag);
  }
  records_.resize(from);
}

void firstOptionLine(Interpreter& in, Opcode, std::uint16_t) { in.menus.show(); }

}  // namespace voq
