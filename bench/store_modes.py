#!/usr/bin/env python3
"""Both generation steps at the sizes where the better way of writing back depends on the cache
a grid gets: each step as the program runs it (the way it times faster on this machine) beside
the two ways pinned, through the caches and streamed, and the bytes it writes back a second
against one core's bandwidth for streamed stores, measured just before each side.

Everything runs on the last core. It is measured twice: on the machine as it is ("idle", the
load average printed with it), then while bench/memory_load copies memory on every other core,
started here for a bounded time and always stopped. Each side is run on its own, its three ways
in a random interleaving of their repetitions (medians of 5 by default), so that a change in the
machine's load, which moves one core's bandwidth by up to 2x within seconds under the memory
load, falls on all three within a few seconds of each other.

With --baseline, the step as run by another build (an earlier revision's, say) is measured
right after each side's three ways, under the same load, for a before and after in one run.

Usage: bench/store_modes.py BUILD_DIR [--repetitions N] [--program bounded-life|torus-life]
                            [--baseline BASELINE_BUILD_DIR]
"""
import argparse
import json
import os
import signal
import subprocess
import tempfile

ARGS = argparse.ArgumentParser()
ARGS.add_argument("build")
ARGS.add_argument("--repetitions", type=int, default=5)
ARGS.add_argument("--program", choices=("bounded-life", "torus-life"),
                  help="measure only this program's step")
ARGS.add_argument("--baseline", help="a build of another revision, measured as run beside")
ARGS = ARGS.parse_args()
BUILD = os.path.abspath(ARGS.build)
BASELINE = os.path.abspath(ARGS.baseline) if ARGS.baseline else None
CORES = os.cpu_count()
CORE = CORES - 1
REPETITIONS = ARGS.repetitions
LOAD_SECONDS = 600  # the load stops by itself by then, should this script be killed
TIMEOUT = 900  # seconds any one benchmark run may take

STEPS = [
    # program, benchmark, name as run, names pinned (through the caches, streamed), sides
    ("bounded-life", "bounded_life_bench", "BM_reglesEvolutions",
     ("BM_reglesEvolutionsParLeCache", "BM_reglesEvolutionsEnFlux"), "N",
     (1024, 1448, 2048, 2880, 4096)),
    ("torus-life", "torus_life_bench", "BM_updateMap",
     ("BM_updateMapThroughCache", "BM_updateMapStreamed"), "MAPSIZE", (1080, 2160)),
]


def medians(executable, pattern, build=BUILD):
    """Runs benchmarks matching `pattern` pinned to CORE; returns {name: median run}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            ["taskset", "-c", str(CORE), os.path.join(build, "bench", executable),
             f"--benchmark_filter={pattern}", f"--benchmark_repetitions={REPETITIONS}",
             "--benchmark_enable_random_interleaving=true",
             "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT,
            env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
        runs = json.load(open(out.name))["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}


def load_average():
    return open("/proc/loadavg").read().split()[0]


def bandwidth():
    """One core's streamed-store bandwidth, bytes a second, measured now."""
    probe = medians("store_bandwidth", "^BM_streamedStores$")["BM_streamedStores"]
    return probe["bytes_per_second"]


def measure(phase):
    print(f"\n{phase}: load average {load_average()} at the start")
    before = " before, as run | before against the faster pinned way |" if BASELINE else ""
    print("| program | side | as run, G cells/s | through the caches | streamed | as run "
          "against the faster pinned way | written, GiB/s | one core streams, GiB/s | written "
          "against streamed bandwidth |" + before)
    print("|---|---|---|---|---|---|---|---|---|" + "---|---|" * bool(BASELINE))
    for program, executable, chosen, pinned, arg, sides in STEPS:
        if ARGS.program not in (None, program):
            continue
        names = "|".join((chosen,) + pinned)
        for side in sides:
            # The probe just before the side, so that both see the same load.
            streams = bandwidth()
            runs = medians(executable, f"^({names})/{arg}:{side}$")
            def rate(name):
                return runs[f"{name}/{arg}:{side}"]["items_per_second"] / 1e9
            mine = runs[f"{chosen}/{arg}:{side}"]
            cache, stream = rate(pinned[0]), rate(pinned[1])
            written = mine.get("ecrits", mine.get("written"))
            row = (f"| {program} | {side} | {rate(chosen):.2f} | {cache:.2f} | {stream:.2f} | "
                   f"{rate(chosen) / max(cache, stream):.2f} | {written / 2**30:.1f} | "
                   f"{streams / 2**30:.1f} | {written / streams:.2f} |")
            if BASELINE:
                name = f"{chosen}/{arg}:{side}"
                old = medians(executable, f"^{name}$", BASELINE).get(name)
                if old is None:
                    row += " — | — |"
                else:
                    old_rate = old["items_per_second"] / 1e9
                    row += f" {old_rate:.2f} | {old_rate / max(cache, stream):.2f} |"
            print(row, flush=True)
    print(f"load average {load_average()} at the end")


def stop(signum, frame):
    raise SystemExit(128 + signum)


def main():
    # A stop from outside ends the script through the `finally` below, which stops the load.
    for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(signum, stop)
    print(f"cores: {CORES}; the benchmarks run on core {CORE}")
    measure("The machine as it is")
    others = f"0-{CORE - 1}"
    load = subprocess.Popen(["taskset", "-c", others, os.path.join(BUILD, "bench", "memory_load"),
                             str(CORE), str(LOAD_SECONDS)])
    try:
        measure(f"While memory_load copies memory on cores {others}")
    finally:
        load.kill()
        load.wait()


main()
