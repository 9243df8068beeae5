#!/usr/bin/env python3
"""Writes the game's manual page (section 6) from its --help text, so the two never disagree:
manpage.py GAME DESCRIPTION_FILE OUT. The description file's first line is the summary (NAME), its
paragraphs the DESCRIPTION. The help's title line gives the version; "usage:" the synopsis; its
option lines the OPTIONS; each "NAME:" heading (keys, files) a section of its own; a "NAME: text" line
(gamepad) a paragraph in the section before it."""
import re
import subprocess
import sys


def roff(text):
    """Text as troff reads it literally: backslashes and dashes escaped, no line starting with a control."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def items(lines):
    """The '  NAME   text' lines of a block, with their indented continuations, as (name, text) pairs."""
    out = []
    for line in lines:
        m = re.match(r"^  (\S.*?)(?:\s{2,}(\S.*))?$", line)
        if m and not line.startswith(" " * 4):
            out.append([m.group(1), m.group(2) or ""])
        elif out and line.strip():
            out[-1][1] += " " + line.strip()
    return out


def main():
    game, description_file, out = sys.argv[1:4]
    help_text = subprocess.run([game, "--help"], check=True, capture_output=True, text=True).stdout
    summary, _, rest = open(description_file, encoding="utf-8").read().partition("\n")
    description = [p for p in rest.split("\n\n") if p.strip()]
    lines = help_text.splitlines()
    title = lines[0]
    version = title.split()[-1]
    blocks = []  # (heading, lines)
    heading = None
    body = []
    for line in lines[1:]:
        m = re.match(r"^([a-z]+):\s*(.*)$", line)
        if m:
            blocks.append((heading, body))
            heading, body = m.group(1), ([m.group(2)] if m.group(2) else [])
            continue
        body.append(line)
    blocks.append((heading, body))

    page = ['.TH EIGHTFRONTS 6 "" "%s" "Games"' % roff(title),
            ".SH NAME", "eightfronts \\- " + roff(summary.strip())]
    for heading, body in blocks:
        if heading == "usage":
            page += [".SH SYNOPSIS", ".B eightfronts", "[\\fIoptions\\fR]", ".SH DESCRIPTION"]
            page += sum(([".PP", roff(" ".join(p.split()))] for p in description), [])
            page += [".SH OPTIONS"]
            for name, text in items(body):
                page += [".TP", "\\fB" + roff(name) + "\\fR", roff(text)]
        elif heading is not None:
            text = [line for line in body if line.strip()]
            if len(text) == 1 and not text[0].startswith(" "):
                page += [".PP", roff(heading.capitalize() + ": " + text[0].strip())]
                continue
            page += [".SH " + heading.upper()]
            for name, text in items(body):
                page += [".TP", "\\fB" + roff(name) + "\\fR", roff(text)]
    page += [".SH VERSION", "This page is made from the help of version " + roff(version) + "."]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
