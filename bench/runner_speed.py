#!/usr/bin/env python3
"""How fast the headless runner plays: passes per second of the title screen
and of stage 00 in a busy play (NEW GAME, then walking the map firing
volleys for thousands of passes while the leaf people breed), on the wall
clock and per second of processor time, best of a few runs.

Usage: runner_speed.py BUILD_DIR [PASSES] [RUNS]
Run after a build; BUILD_DIR holds tolvarn_headless and dat/.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

# NEW GAME at pass 60, then volleys all the way while walking round the map.
BUSY_PLAY = """60-60 Z
200-100000 Z
200-500 Right
500-700 Down
700-1000 Left
1000-1200 Up
1200-1500 Right
1500-1700 Down
1700-2000 Left
2000-2300 Right
2300-2600 Up
2600-3000 Left
"""


def timed_run(runner, data, passes, script):
    """Plays one first start in a fresh directory; returns (wall s, cpu s)."""
    work = tempfile.mkdtemp(prefix="tolvarn_speed")
    try:
        os.makedirs(os.path.join(work, "userdata"))
        os.symlink(data, os.path.join(work, "dat"))
        args = [runner, "--answer", "yes,no,no", "--frames", str(passes)]
        if script:
            path = os.path.join(work, "input.txt")
            with open(path, "w") as f:
                f.write(script)
            args += ["--input", path]
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        subprocess.run(args, cwd=work, check=True, stdout=subprocess.DEVNULL)
        wall = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return wall, cpu
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    passes = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    runner = os.path.join(build, "tolvarn_headless")
    data = os.path.join(build, "dat")
    print(f"tolvarn_headless, {passes} passes from a first start, best of {runs} runs")
    print(f"{'scene':<22}{'passes/s':>10}{'passes/cpu s':>14}{'ms/pass':>9}")
    for name, script in (("title screen", ""), ("stage 00, busy play", BUSY_PLAY)):
        results = [timed_run(runner, data, passes, script) for _ in range(runs)]
        wall = min(r[0] for r in results)
        cpu = min(r[1] for r in results)
        print(f"{name:<22}{passes / wall:>10.0f}{passes / cpu:>14.0f}{1000 * wall / passes:>9.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
