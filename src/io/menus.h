// Menus: the first-option line at the top of every menu block lists the
// options that apply, asks, and continues in the body of the option
// chosen (or of the help). Each time the menu is shown its option list is
// built anew: `if` conditions are evaluated again, letters given again.
#pragma once

#include <cstdint>
#include <vector>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;
class Host;
struct SharedState;
class Console;
class Reporter;
class Scanner;
class Evaluator;
class Matcher;
class StringStore;
class Variables;
class CodeArray;

class Menus {
 public:
  Menus(Host& host, SharedState& shared, Console& console, Reporter& reporter, Scanner& scanner,
        Evaluator& evaluator, Matcher& matcher, StringStore& strings, Variables& vars,
        CodeArray& code)
      : host_(host), shared_(shared), console_(console), reporter_(reporter), scanner_(scanner),
        evaluator_(evaluator), matcher_(matcher), strings_(strings), vars_(vars), code_(code) {}
  ~Menus();
  Menus(const Menus&) = delete;
  Menus& operator=(const Menus&) = delete;

  // Lists and asks for the menu whose options follow the running line;
  // sets the program counter to the chosen body.
  void show();

 private:
  // One answer that selects an option: a letter, or an item of an
  // `accept` list, with the first line of the option's body.
  struct Record {
    char* tag;  // a saved text, escaped form
    std::uint16_t body;
  };
  struct Listing;

  void listOption(Listing& menu, int line);
  bool condition(const char*& text);
  void acceptList(Listing& menu, const char*& text, std::uint16_t body);
  void addRecord(const char* tag, std::uint16_t body);
  void showPrompt(const Listing& menu, const char* endmenuText);
  // The body chosen by a typed answer; 0 when it selects none.
  std::uint16_t chosenBody(const Listing& menu, const char* answer);
  void release(std::size_t from);

  Host& host_;
  SharedState& shared_;
  Console& console_;
  Reporter& reporter_;
  Scanner& scanner_;
  Evaluator& evaluator_;
  Matcher& matcher_;
  StringStore& strings_;
  Variables& vars_;
  CodeArray& code_;
  // The records of every menu now being shown: a condition or a text may
  // call a function that shows a menu of its own, whose records follow.
  // The storage is kept from one showing to the next.
  std::vector<Record> records_;
};

// `_fstopt`: the first-option line shows the menu.
void firstOptionLine(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
