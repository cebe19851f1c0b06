// The two listings of the debugger: symbol entries, one line each, and
// code lines. Both write straight to standard output, not paged.
#pragma once

namespace voq {

class Interpreter;
struct Symbol;

// The line of one entry, chosen by its sigil.
void showEntry(Interpreter& in, const Symbol& entry);

// Every entry of a kind's buckets ('*', '#', '$', '.', 'v' or 'a'), in
// bucket order and list order. Predefined variables and built-in
// functions only when `everything` is set.
void listKind(Interpreter& in, char kind, bool everything);

// The code listing with its own prompt, until the user answers `q`.
void codeListing(Interpreter& in);

}  // namespace voq
