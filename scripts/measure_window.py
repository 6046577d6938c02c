#!/usr/bin/env python3
"""Frame times of the game in a window on the software rasteriser, beside Neverball's in the same rounds.

Both programs run under Xvfb with the same window size and LP_NUM_THREADS, each with a small
preloaded library that notes the time at which every SDL_GL_SwapWindow returns, so the two are
measured the same way. The game plays level 1 from the start scene with the bot's scripted touches
(tests/fixtures/scenarios/level1-bot.json, scaled to the window) on fixed steps; Neverball plays its
first easy level for the same wall time. Reported per run: the first frame (process start to
the first swap; the game's is a cleared frame shown before its first scene loads), the second
(the game's first drawn scene), the median, p95 and max of the frames after that, and the CPU time
of all threads per frame (start-up included; steadier than wall time when the machine is busy).

    scripts/measure_window.py [--rounds 3] [--size 540x960] [--threads 4] [--frames 720]
                              [--build build/release] [--no-neverball] [--keep DIR]

Needs Xvfb, a C compiler, and for the reference the Debian package neverball.
"""
import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHIM = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
static int fd = -1;
static void (*real)(void*);
static void* (*realDlsym)(void*, const char*);
static void* RealDlsym(void* handle, const char* name) {
    if (!realDlsym) realDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!realDlsym) realDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return realDlsym(handle, name);
}
void SDL_GL_SwapWindow(void* w);
/* The game opens SDL at run time and looks its functions up itself: hand it this one. */
void* dlsym(void* handle, const char* name) {
    void* symbol = RealDlsym(handle, name);
    if (symbol && strcmp(name, "SDL_GL_SwapWindow") == 0) {
        real = (void (*)(void*))symbol;
        return (void*)SDL_GL_SwapWindow;
    }
    return symbol;
}
void SDL_GL_SwapWindow(void* w) {
    if (!real) real = (void (*)(void*))RealDlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(w);
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (fd < 0) {
        const char* p = getenv("SWAP_TIMES");
        if (!p) return;
        fd = open(p, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
    }
    char line[64];
    int n = snprintf(line, sizeof line, "%.6f\n", (double)t.tv_sec + (double)t.tv_nsec * 1e-9);
    if (write(fd, line, (size_t)n) < 0) {}
}
"""

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_shim(folder):
    src = os.path.join(folder, "swaptimes.c")
    lib = os.path.join(folder, "swaptimes.so")
    with open(src, "w") as f:
        f.write(SHIM)
    subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", lib, src, "-ldl"])
    return lib


def scaled_script(folder, width, height):
    """The bot's touches were written for a 1080 x 1920 screen; the window has other pixels."""
    with open(os.path.join(ROOT, "tests/fixtures/scenarios/level1-bot.json")) as f:
        script = json.load(f)
    for e in script["events"]:
        if "x" in e:
            e["x"] = e["x"] * width / 1080.0
        if "y" in e:
            e["y"] = e["y"] * height / 1920.0
    path = os.path.join(folder, "level1.json")
    with open(path, "w") as f:
        json.dump(script, f)
    return path


def run(cmd, env, log, timeout=None):
    """Runs `cmd`; returns its start (monotonic clock, as the shim's) and the swap times."""
    if os.path.exists(env["SWAP_TIMES"]):
        os.unlink(env["SWAP_TIMES"])
    start = time.monotonic()
    cpu0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(log, "w") as out:
        p = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    cpu1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    run.cpu = (cpu1.ru_utime + cpu1.ru_stime) - (cpu0.ru_utime + cpu0.ru_stime)
    swaps = []
    if os.path.exists(env["SWAP_TIMES"]):
        with open(env["SWAP_TIMES"]) as f:
            swaps = [float(l) for l in f if l.strip()]
    return start, swaps


def summary(start, swaps):
    if len(swaps) < 4:
        return None
    # From the second swap on: the gap before it is start-up (the game's first swap is a cleared
    # frame before its scene loads), counted as "second".
    frames = sorted((b - a) * 1000.0 for a, b in zip(swaps[1:], swaps[2:]))
    p95 = frames[min(len(frames) - 1, int(round(0.95 * (len(frames) - 1))))]
    return {
        "first": (swaps[0] - start) * 1000.0,
        "second": (swaps[1] - start) * 1000.0,
        "median": statistics.median(frames),
        "p95": p95,
        "max": frames[-1],
        "frames": len(swaps),
        # CPU over all threads, start-up included: steadier than wall time on a busy machine.
        "cpu": run.cpu * 1000.0 / len(swaps),
    }


def line(name, s):
    if not s:
        return f"{name:10s} no frames"
    return (f"{name:10s} first {s['first']:7.1f} ms  second {s['second']:7.1f} ms  median {s['median']:6.2f}  p95 {s['p95']:6.2f}  "
            f"max {s['max']:6.2f} ms  cpu/frame {s['cpu']:6.2f} ms  ({s['frames']} frames)")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--threads", default="4")
    ap.add_argument("--frames", type=int, default=720)
    ap.add_argument("--build", default=os.path.join(ROOT, "build/release"))
    ap.add_argument("--no-neverball", action="store_true")
    ap.add_argument("--keep", help="keep swap times and logs in this folder")
    a = ap.parse_args()
    width, height = (int(v) for v in a.size.split("x"))

    folder = a.keep or tempfile.mkdtemp(prefix="measure-window-")
    os.makedirs(folder, exist_ok=True)
    shim = build_shim(folder)
    script = scaled_script(folder, width, height)
    game = os.path.join(a.build, "vantoro")
    neverball = shutil.which("neverball") or ("/usr/games/neverball" if os.path.exists("/usr/games/neverball") else None)
    if a.no_neverball:
        neverball = None
    elif not neverball:
        print("neverball is not installed (apt-get install neverball): measuring the game alone")

    env = dict(os.environ, LP_NUM_THREADS=a.threads, LD_PRELOAD=shim, SWAP_TIMES=os.path.join(folder, "swaps.txt"),
               VANTORO_FIXED_STEP="1")
    # One X server for all runs, started before the clock does: its start-up is no program's.
    side = max(width, height) + 64
    display = f":{os.getpid() % 400 + 100}"
    xvfb_proc = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{side}x{side}x24", "-nolisten", "tcp"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    env["DISPLAY"] = display
    xvfb = []
    results = {"vantoro": [], "neverball": []}
    for r in range(a.rounds):
        data = tempfile.mkdtemp(prefix="vantoro-data-", dir=folder)
        cmd = xvfb + [game, "--window", a.size, "--seed", "0", "--data-dir", data, "--input", script,
                      "--frames", str(a.frames)]
        start, swaps = run(cmd, env, os.path.join(folder, f"vantoro-{r}.log"), timeout=300)
        s = summary(start, swaps)
        results["vantoro"].append(s)
        print(line(f"vantoro {r}", s), flush=True)
        if neverball:
            home = tempfile.mkdtemp(prefix="neverball-home-", dir=folder)
            os.makedirs(os.path.join(home, ".neverball"))
            with open(os.path.join(home, ".neverball", "neverballrc"), "w") as f:
                f.write(f"fullscreen 0\nwidth {width}\nheight {height}\nvsync 0\naudio_buff 2048\n")
            nenv = dict(env, HOME=home, SDL_AUDIODRIVER="dummy")
            # As long as the game's run took, so both cover the same stretch of wall time.
            seconds = (swaps[-1] - start) if swaps else 12.0
            start, swaps = run(xvfb + [neverball, "-l", "map-easy/easy.sol"], nenv,
                               os.path.join(folder, f"neverball-{r}.log"), timeout=seconds)
            s = summary(start, swaps)
            results["neverball"].append(s)
            print(line(f"neverball {r}", s), flush=True)
    xvfb_proc.terminate()
    xvfb_proc.wait()
    print()
    for name, rows in results.items():
        rows = [x for x in rows if x]
        if not rows:
            continue
        med = {k: statistics.median(x[k] for x in rows) for k in ("first", "second", "median", "p95", "max", "cpu")}
        med["frames"] = int(statistics.median(x["frames"] for x in rows))
        print(line(name, med) + f"  median of {len(rows)} runs")
    v = [x for x in results["vantoro"] if x]
    n = [x for x in results["neverball"] if x]
    if v and n:
        ratios = [a["median"] / b["median"] for a, b in zip(results["vantoro"], results["neverball"]) if a and b]
        print("median frame ratio vantoro/neverball per round: " + ", ".join(f"{q:.2f}" for q in ratios))
    if not a.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
