#!/usr/bin/env python3
"""Writes the fuzz seeds: tests/fuzz/corpus from the examples and the
transcript tests (program file, a NUL, the typed answers), and
tests/fuzz/keywords.dict from the keyword and built-in tables.
Run again after adding examples, transcripts, keywords or built-ins."""

import hashlib
import pathlib
import re

root = pathlib.Path(__file__).resolve().parents[2]
fuzz = root / "tests" / "fuzz"


def unescape(text):
    out = bytearray()
    i = 0
    escapes = {"e": 27, "r": 13, "n": 10, "t": 9, "0": 0, "\\": 92}
    while i < len(text):
        ch = text[i]
        if ch == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt in escapes:
                out.append(escapes[nxt])
                i += 2
                continue
            if nxt == "x" and i + 3 < len(text) + 1:
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            if nxt == "c":
                i += 2
                continue
        out += ch.encode("latin-1", "replace")
        i += 1
    return bytes(out)


def sections(case):
    """(kind, name, escaped, lines) for each section, and the header."""
    header, found, current = [], [], None
    for line in case.read_text(encoding="latin-1").split("\n"):
        match = re.match(r"^--- (\w+)(?: (\S+))?( escaped)?$", line)
        if match:
            kind, name, escaped = match.groups()
            if kind == "stdin" and name == "escaped":
                name, escaped = None, " escaped"
            current = [kind, name, bool(escaped), []]
            found.append(current)
        elif current is None:
            header.append(line)
        else:
            current[3].append(line)
    return header, found


def body(section):
    text = "".join(line + "\n" for line in section[3])
    return unescape(text) if section[2] else text.encode("latin-1")


def seed_from_case(case):
    header, found = sections(case)
    program = b""
    for line in header:
        if line.startswith("copy:"):
            copied = (case.parent / line[5:].strip()).resolve()
            if copied.is_file() and not program:
                program = copied.read_bytes()
    files = [s for s in found if s[0] == "file"]
    if files and not program:
        program = body(files[0])
    answers = b"".join(body(s) for s in found if s[0] == "stdin")
    return program + b"\0" + answers


def main():
    corpus = fuzz / "corpus"
    corpus.mkdir(exist_ok=True)
    seeds = set()
    for case in sorted((root / "tests" / "transcripts").rglob("*.vt")):
        seeds.add(seed_from_case(case))
    for example in sorted((root / "examples").iterdir()):
        if example.is_file():
            seeds.add(example.read_bytes() + b"\0")
    for seed in seeds:
        name = hashlib.sha1(seed).hexdigest()
        (corpus / name).write_bytes(seed)

    words = set()
    table = (root / "src" / "loader" / "keyword_table.cpp").read_text()
    words.update(re.findall(r'\{\{"([^"]+)"', table))
    builtins = (root / "src" / "interp" / "builtins.cpp").read_text()
    words.update(re.findall(r'\{"(\*[^"]+)"', builtins))
    words.update([".define ", ".undef ", ".include ", ".pragma prep 2", ".pragma token",
                  ".pragma no_case_map", "proc main", "endproc", "numfunc ", "strfunc ",
                  "endfunc", "return ", "has", "contains", "times", "step", " to ", "mod",
                  "rem", "and", "or", "not", "==", "<>", "<=", ">=", "+=", "-=", "#x", "$x",
                  "$y[", "]", "*main", "*init__", "\\$", "\\*", "\\#", "\\\\"])
    lines = []
    for word in sorted(words):
        escaped = word.replace("\\", "\\\\").replace('"', '\\"')
        lines.append('"%s"' % escaped)
    (fuzz / "keywords.dict").write_text(
        "# Keywords, built-in functions and operators of the language, for the fuzzer.\n"
        "# Written by make_seeds.py.\n" + "\n".join(lines) + "\n")
    print("%d seeds, %d dictionary words" % (len(seeds), len(lines)))


main()
