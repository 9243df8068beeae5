#!/usr/bin/env python3
"""How many stages the game has: the rows of its stage table (src/game/StageTable.cpp), each of which
begins with its ".level = N" (the build counts them the same way).

    python3 tools/stages.py [SOURCE-DIR]     # prints the count
    stages.count(source_dir)                 # from a script of the repository
"""
import os
import re
import sys

ROW = re.compile(r"^ *\{\.level = [0-9]+,")


def count(src):
    with open(os.path.join(src, "src", "game", "StageTable.cpp")) as table:
        return sum(1 for line in table if ROW.match(line))


if __name__ == "__main__":
    print(count(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
