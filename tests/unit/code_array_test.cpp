/*
 * Tests the code array that holds compiled lines, where each line has an opcode and either a text
 * or a line operand, stored in code blocks and text blocks that are charged to the host's memory
 * budget. The tests measure block growth through `budget().used()` before and after emitting
 * lines, then check the line limit and out-of-memory reports, and finally the symbol table entries
 * written by `registerBuiltins` and `registerProcedure`.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_budget.h"
#include "program_fixture.h"

namespace voq {
namespace {

using testing::CompiledProgram;

TEST(CodeArray, LineZeroIsAFillerAndBlocksJoinSeamlessly) {
  CompiledProgram p;
  CodeArray& code = p.in.code;
  EXPECT_EQ(code.count(), 1);
  EXPECT_EQ(code.opcodeAt(0), opcode::kR);
  EXPECT_STREQ(code.textAt(0), "");

  std::size_t before = p.host.budget().used();
  // Each text counts its terminating zero: 9×2 + 90×3 + 201×4 = 1092 bytes.
  for (int i = 1; i <= 300; ++i) code.emitText(opcode::kT, std::to_string(i).c_str());
  EXPECT_STREQ(code.textAt(255), "255");  // the last line of block 0
  EXPECT_STREQ(code.textAt(256), "256");  // the first line of block 1
  EXPECT_STREQ(code.textAt(300), "300");
  // One more code block; the 1092 bytes of texts fill the first text
  // block past 768 and open one more.
  EXPECT_EQ(p.host.budget().used() - before,
            CodeArray::kCodeBlockBytes + CodeArray::kTextBlockBytes);

  // Beyond the count there is no line: an empty `r`.
  EXPECT_EQ(code.opcodeAt(301), opcode::kR);
  // A line number far past the count gives an empty text rather than failing.
  EXPECT_STREQ(code.textAt(40000), "");
}

TEST(CodeArray, LineOperandsAndTheirTexts) {
  CompiledProgram p;
  CodeArray& code = p.in.code;
  code.emitText(opcode::kIf, "#a = 1");
  code.emitLine(opcode::kEndif, 0);
  // A line emitted with a line operand lists its text as "---", and the operand can be patched
  // afterwards.
  code.setLineOperand(2, 17);
  EXPECT_STREQ(code.textAt(1), "#a = 1");
  EXPECT_STREQ(code.textAt(2), "---");
  EXPECT_EQ(code.lineOperandAt(2), 17);
  char buffer[4];
  // At most 3 characters are copied and the buffer is still terminated, so it needs room for 4.
  code.copyTextAt(1, buffer, 3);
  EXPECT_STREQ(buffer, "#a ");
  code.copyTextAt(2, buffer, 3);
  EXPECT_STREQ(buffer, "---");
}

TEST(CodeArray, TextBlocksStartANewBlockAt768Bytes) {
  CompiledProgram p;
  std::string longest(255, 'x');
  std::size_t start = p.host.budget().used();
  // Line 0's empty text opened the first text block at its link; three
  // texts of 256 bytes take it past 768.
  for (int i = 0; i < 3; ++i) p.in.code.emitText(opcode::kT, longest.c_str());
  EXPECT_EQ(p.host.budget().used(), start);
  p.in.code.emitText(opcode::kT, longest.c_str());
  EXPECT_EQ(p.host.budget().used(), start + CodeArray::kTextBlockBytes);
  EXPECT_EQ(std::string(p.in.code.textAt(4)), longest);
}

TEST(CodeArray, ResetGivesAllMemoryBack) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  std::size_t start = host.budget().used();
  for (int i = 0; i < 1000; ++i) in.code.emitText(opcode::kT, "some text of a line");
  EXPECT_GT(host.budget().used(), start);
  in.code.reset();
  EXPECT_EQ(host.budget().used(), start);
  EXPECT_EQ(in.code.count(), 0);
}

TEST(CodeArray, MoreThan10240LinesStopWithOutOfMemory) {
  CompiledProgram p;
  CodeArray& code = p.in.code;
  while (code.count() < CodeArray::kMaxLines) ASSERT_TRUE(code.emitLine(opcode::kEndif, 0));
  EXPECT_EQ(p.output(), "");
  EXPECT_FALSE(code.emitText(opcode::kT, "one too many"));
  EXPECT_FALSE(code.emitLine(opcode::kEndif, 0));
  EXPECT_TRUE(code.exhausted());
  EXPECT_EQ(code.count(), CodeArray::kMaxLines);
  // Reported once, at the loading position; the program will not run.
  EXPECT_EQ(p.output(), "Error (line 10240): Out of memory in emit code block.\n\n");
  EXPECT_FALSE(p.in.shared.canRun);
}

TEST(CodeArray, NoMemoryForATextBlock) {
  CompiledProgram p;
  std::size_t left = p.host.budget().largestFree();
  // Charging the largest free block leaves nothing for a new text block; four texts are tried
  // because the first three can still fit in the current block.
  p.host.budget().charge(left);
  std::string longest(255, 'x');
  bool stored = true;
  for (int i = 0; i < 4 && stored; ++i) stored = p.in.code.emitText(opcode::kT, longest.c_str());
  EXPECT_FALSE(stored);
  EXPECT_NE(p.output().find("Out of memory in emit text block."), std::string::npos);
}

TEST(CodeArray, BuiltinsAreRegisteredInOrderAndReplaceTheOldProgram) {
  CompiledProgram p;
  SymbolTable& symbols = p.in.symbols;
  int kind = 0;
  // Builtins are registered with negative line numbers and their own kind value.
  EXPECT_EQ(symbols.sylabelline("*ascii", &kind), -5);
  EXPECT_EQ(kind, 77);
  EXPECT_EQ(symbols.sylabelline("*escape_symbols", &kind), -55);
  EXPECT_EQ(kind, 82);
  EXPECT_EQ(symbols.sylabelline("*volume", &kind), -190);
  EXPECT_EQ(kind, 82);
  int count = 0;
  for (Symbol* s = symbols.syfirst('*'); s != nullptr; s = symbols.synext('*')) ++count;
  EXPECT_EQ(count, 27);

  p.compile({"proc show", "endproc"});
  EXPECT_EQ(symbols.sylabelline("*show"), 1);
  // Registering again drops the compiled `*show` (0 means not found) and restores the builtins.
  p.in.code.registerBuiltins();
  EXPECT_EQ(symbols.sylabelline("*show"), 0);
  EXPECT_EQ(symbols.sylabelline("*time"), -50);
}

TEST(CodeArray, RegisterProcedureSkipsBlanksAndRefusesTakenNames) {
  CompiledProgram p;
  p.in.code.registerProcedure("  *greet", 7, 82);
  int kind = 0;
  EXPECT_EQ(p.in.symbols.sylabelline("*greet", &kind), 7);
  EXPECT_EQ(kind, 82);
  p.in.code.registerProcedure("*mid", 9, 79);
  // `*mid` is already a builtin, so the new entry is refused and the builtin's line is kept.
  EXPECT_EQ(p.in.symbols.sylabelline("*mid"), -30);
  EXPECT_NE(p.output().find("Duplicate proc or function name"), std::string::npos);
}

}  // namespace
}  // namespace voq
