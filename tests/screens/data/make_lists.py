#!/usr/bin/env python3
"""Writes Lists.plist beside this file: the level data of the package and
puzzle list tests (python3 make_lists.py)."""
import os
import plistlib

def rows(name):
    n = int(round(len(name) ** 0.5))
    return "*".join(name[i*n:(i+1)*n] for i in range(n))
def puzzle(name):
    return {"Name": name, "Main_name": rows(name), "Hide_String": ""}
grids3 = ["SUNCARPEN", "CATDOGRAT", "BEDOWLSKY", "MAPHENTOY"]
sub = {}
special = {1: "OTSM", 2: "abcdefghi", 3: "WORDSEARCHGAMEXY", 7: "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL"}
for p in range(1, 21):
    if p == 19:
        continue  # a puzzle missing from the data
    name = special.get(p, grids3[p % 4])
    sub["sub_level_Sub_%d" % p] = puzzle(name)
levels = {}
for L in range(1, 6):
    pkg = {"size": {str(s): "%dx%d grid, %d words" % (s + 1, s + 1, s) for s in range(1, 9)}}
    pkg["Sub_level_1"] = sub if L == 1 else {"sub_level_Sub_1": puzzle(grids3[L % 4])}
    if L in (3, 4):
        pkg["Sub_level_8"] = {"sub_level_Sub_20": puzzle("SUNCARPEN")}
    levels["Level_%d" % L] = pkg
targets = [1, 7, 20, 1, 30, 2, 400, 15, 20, 1, 50, 11, 30, 15, 400, 1, 20, 1, 25, 50]
quests = {"Quest_%d" % q: {"Number": str(targets[q - 1]), "String_1": "Quest %d" % q, "String_2": "line two",
                           "String_3": "line three", "String_4": "How to advance quest %d" % q,
                           "String_5": "Quest %d reached!" % q} for q in range(1, 21)}
# The daily puzzles of 14 May (and 14 January, 14 September): the folded day 118/1/14.
daily = {"118114": {str(k): {"Name": grids3[k], "Main_name": rows(grids3[k]), "Hader_Name": "Daily %d" % k}
                    for k in range(1, 4)}}
data = {"Levels": levels, "Quest": quests, "Daily": daily}
out = plistlib.dumps(data, sort_keys=True).decode()
header = ('<!-- Package and puzzle lists: every package with its row texts; sub-package 1/1\n'
          '     with grids of every shape (2x2, lower case, 4x4, 8x8; 3x3 rows-words elsewhere)\n'
          '     and puzzle 19 missing; 3/8/20, 4/8/20 and the first puzzles of the packages are\n'
          '     3 x 3 grids whose words are their rows. The 20 quests with their targets, and\n'
          '     the daily puzzles of the folded day 118/1/14 (14 May). -->\n')
out = out.replace('<plist version="1.0">', header + '<plist version="1.0">', 1)
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Lists.plist"), "w").write(out)
