#!/usr/bin/env python3
"""Plays the shooter headless for a long stretch of game time with random keys and reports
whether its memory stays flat.

    python3 tools/soak/memory_soak.py [--kestrel build/app/kestrel] [--minutes 30] [--seed 7]

The run starts at the loader, presses Start and Play, then shoots into random columns; every
few seconds Tab and Enter press the first reachable button (the pause button and Resume during
play, Try Again after a game over), so game after game is played, with merges, bursts,
floating scores, pauses and restarts. The resident memory of the process (VmRSS) is sampled
every half second of real time; the report compares the second half of the run with the end of
its first tenth (after start-up has settled) and exits 1 when it grew by more than the limit.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

GROWTH_LIMIT_KB = 8 * 1024  # growth of the settled memory that counts as a leak


def write_script(path, minutes, seed):
    rng = random.Random(seed)
    lines = ["1.0 key return", "2.5 key return"]
    t = 4.0
    end = minutes * 60.0
    while t < end:
        for _ in range(rng.randint(0, 3)):
            t += 0.05
            lines.append("%.2f key %s" % (t, rng.choice("ad")))
        t += 0.7
        lines.append("%.2f key space" % t)
        if rng.random() < 0.08:
            t += 0.3
            lines.append("%.2f key tab" % t)
            t += 0.2
            lines.append("%.2f key return" % t)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kestrel", default=os.path.join("build", "app", "kestrel"))
    parser.add_argument("--minutes", type=float, default=30.0)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="kestrel-soak-") as folder:
        script = os.path.join(folder, "keys.txt")
        write_script(script, args.minutes, args.seed)
        cmd = [args.kestrel, "--headless", "--seconds", str(args.minutes * 60.0), "--seed", str(args.seed),
               "--script", script, "--data-dir", os.path.join(folder, "data")]
        started = time.time()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = []
        while proc.poll() is None:
            kb = rss_kb(proc.pid)
            if kb:
                samples.append(kb)
            time.sleep(0.5)
        elapsed = time.time() - started
        if proc.returncode != 0 or len(samples) < 20:
            print("soak: the run failed (exit %s, %d samples)" % (proc.returncode, len(samples)))
            return 1
        tenth = samples[len(samples) // 10]
        second_half = samples[len(samples) // 2:]
        growth = max(second_half) - tenth
        print("soak: %.0f min of game time in %.0f s real, %d samples" % (args.minutes, elapsed, len(samples)))
        print("soak: RSS after start-up %d kB, at the end %d kB, peak %d kB; growth in the second half %+d kB"
              % (tenth, samples[-1], max(samples), growth))
        if growth > GROWTH_LIMIT_KB:
            print("soak: memory grew by more than %d kB" % GROWTH_LIMIT_KB)
            return 1
        print("soak: flat")
        return 0


if __name__ == "__main__":
    sys.exit(main())
