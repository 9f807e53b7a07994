#!/usr/bin/env python3
"""Writes Daily.plist beside this file: the level data of the daily puzzle
tests (python3 make_daily.py). Two folded days, each with three 3 x 3
puzzles whose words are their rows, so solving top row first lets nothing
fall; each title names its day and puzzle."""
import os
import plistlib

days = {
    "118214": ["CATOREWET", "BEDOWLSKY", "MAPHENTOY"],
    "118114": ["SUNCARPEN", "FOXANTELK", "HATRUGBOX"],
}
def rows(name):
    return "*".join(name[i:i + 3] for i in range(0, 9, 3))
daily = {day: {str(k): {"Name": grid, "Main_name": rows(grid), "Hader_Name": "Day %s puzzle %d" % (day, k)}
               for k, grid in enumerate(grids, start=1)}
         for day, grids in days.items()}
# "Levels" holds one puzzle: a level file needs the section.
levels = {"Level_1": {"Sub_level_1": {"sub_level_Sub_1": {"Name": "SUNCARPEN", "Main_name": "SUN*CAR*PEN", "Hide_String": ""}}}}
out = plistlib.dumps({"Daily": daily, "Levels": levels}, sort_keys=True).decode()
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Daily.plist"), "w").write(out)
