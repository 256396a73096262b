#!/usr/bin/env python3
"""Prints a C string literal holding the code page 932 bytes of each argument.

The game keeps its Japanese texts as CP932 bytes in the program; write the
text here and paste the literal, with the text itself as a comment beside it.
"""
import sys


def literal(text: str) -> str:
    out = []
    escaped_last = False
    for ch in text:
        data = ch.encode("cp932")
        if len(data) == 1 and data[0] < 0x80:
            c = chr(data[0])
            if c == "\n":
                out.append("\\n")
                escaped_last = False
                continue
            if c in '"\\':
                c = "\\" + c
            elif escaped_last and c in "0123456789abcdefABCDEF":
                out.append('" "')  # a hex digit would run on into the escape
            out.append(c)
            escaped_last = False
        else:
            out.extend("\\x%02x" % b for b in data)
            escaped_last = True
    return '"' + "".join(out) + '"'


if __name__ == "__main__":
    for arg in sys.argv[1:]:
        print(f"{literal(arg)}  // {arg}")
