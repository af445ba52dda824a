#!/usr/bin/env python3
"""Runs benchmark pairs, each benchmark in a fresh process, and prints ratios.

A benchmark that runs after others in one process inherits their heap: a
fragmented heap can make a growing block copy where a fresh one would have
grown in place, and the ratio then says more about the order of the run than
about the code. Here every benchmark of a pair runs alone in its own process
(pinned when --cpu is given), and a pair is run --runs times (3 unless set
otherwise), each run starting both processes again. The table gives the
median ratio (ours / baseline) over the runs and its spread (the lowest and
the highest ratio of a run), so that a figure the machine's load moved shows
as such. A ratio whose spread is wider than 30 % of its median is marked "?":
it is no measurement.

The pairs file holds one pair per line, "ours baseline" (full benchmark
names with their arguments, as --benchmark_list_tests prints them), and
optionally a third field "cpus=LIST", a taskset list that replaces --cpu for
that pair (threaded benchmarks need a core per thread); '#' starts a comment.
A benchmark without a baseline of its own is listed as "name -" and its time
alone is printed.
Every benchmark binary has its pairs file next to this script:
pairs_<binary without "bench_">.txt.

    bench/run_pairs.py build/release/bin/bench_bedrock bench/pairs_bedrock.txt --cpu 7
    bench/run_pairs.py build/release/bin/bench_winframe --cpu 7 --filter FXTable

Without a pairs file the one named after the binary is taken. --check lists
every pair whose names the binary does not know, and every benchmark of the
binary that no pair names (baselines and the sizes of a family included),
and fails when there is any.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys


def run_one(binary, name, cpu, repetitions, min_time):
    command = []
    if cpu is not None:
        command += ["taskset", "-c", str(cpu)]
    command += [
        binary,
        "--benchmark_filter=^" + re.escape(name) + "$",
        "--benchmark_format=json",
        "--benchmark_repetitions=%d" % repetitions,
        "--benchmark_report_aggregates_only=%s" % ("true" if repetitions > 1 else "false"),
    ]
    if min_time:
        command.append("--benchmark_min_time=%s" % min_time)
    # The Direct3D stand-in records without drawing unless asked: the
    # drawing benchmarks switch the drawing on themselves, and the others
    # measure what they measured before the stand-in drew every frame.
    env = dict(os.environ)
    env.setdefault("KALDER_RASTER", "0")
    output = subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name", "median") == "median" or repetitions == 1:
            # Benchmarks measured in real time (threads) report it; the rest CPU time.
            key = "real_time" if "/real_time" in entry["name"] else "cpu_time"
            return entry[key], entry["time_unit"]
    raise RuntimeError("no result for " + name)


def to_ns(value, unit):
    return value * {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


def format_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def format_ratio(ratio):
    return "%.3g" % ratio if ratio < 100 else "%.0f" % ratio


def default_pairs_file(binary):
    name = os.path.basename(binary)
    if name.startswith("bench_"):
        name = name[len("bench_"):]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "pairs_%s.txt" % name)


def read_pairs(path):
    pairs = []
    with open(path) as pairs_file:
        for number, line in enumerate(pairs_file, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            cpus = None
            if len(fields) == 3 and fields[2].startswith("cpus="):
                cpus = fields[2][len("cpus="):]
                fields = fields[:2]
            if len(fields) != 2:
                sys.exit("%s:%d: a pair is two names and an optional cpus=LIST: %s" % (path, number, line.strip()))
            pairs.append((fields[0], fields[1], cpus))
    return pairs


def list_benchmarks(binary):
    output = subprocess.run([binary, "--benchmark_list_tests=true"], check=True, capture_output=True,
                            text=True).stdout
    return [line.strip() for line in output.splitlines() if line.strip()]


def check(binary, pairs):
    known = list_benchmarks(binary)
    named = set()
    faults = []
    for ours, baseline, _ in pairs:
        for name in (ours, baseline):
            if name == "-":
                continue
            named.add(name)
            if name not in known:
                faults.append("no benchmark " + name)
    faults += ["no pair names " + name for name in known if name not in named]
    for fault in faults:
        print(fault)
    return not faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("pairs", nargs="?", help="the pairs file (default: bench/pairs_<binary>.txt)")
    parser.add_argument("--cpu", help="pin every run to these cores (a taskset list, e.g. 3 or 4-7)")
    parser.add_argument("--runs", type=int, default=3, help="runs of each pair, each in fresh processes")
    parser.add_argument("--repetitions", type=int, default=1, help="repetitions inside one process (median)")
    parser.add_argument("--min-time", help="passed to --benchmark_min_time")
    parser.add_argument("--filter", default="", help="only pairs whose first name matches this regex")
    parser.add_argument("--check", action="store_true", help="compare the pairs with the binary's benchmarks")
    arguments = parser.parse_args()

    pairs = read_pairs(arguments.pairs or default_pairs_file(arguments.binary))
    if arguments.check:
        sys.exit(0 if check(arguments.binary, pairs) else 1)

    print("| benchmark | ours | baseline | ratio (median) | spread |")
    print("|---|---|---|---|---|")
    for ours, baseline, cpus in pairs:
        if arguments.filter and not re.search(arguments.filter, ours):
            continue
        cpu = cpus if cpus is not None else arguments.cpu
        if baseline == "-":
            alone = [to_ns(*run_one(arguments.binary, ours, cpu, arguments.repetitions, arguments.min_time))
                     for _ in range(arguments.runs)]
            print("| %s | %s | – | – | %s–%s |" % (ours, format_time(statistics.median(alone)),
                                                   format_time(min(alone)), format_time(max(alone))), flush=True)
            continue
        ratios, ours_ns, baseline_ns = [], [], []
        for _ in range(arguments.runs):
            times = []
            for name in (ours, baseline):
                value, unit = run_one(arguments.binary, name, cpu, arguments.repetitions, arguments.min_time)
                times.append(to_ns(value, unit))
            ours_ns.append(times[0])
            baseline_ns.append(times[1])
            ratios.append(times[0] / times[1])
        median = statistics.median(ratios)
        low, high = min(ratios), max(ratios)
        unsure = " ?" if median > 0 and (high - low) > 0.3 * median else ""
        print("| %s | %s | %s (%s) | %s%s | %s–%s |" %
              (ours, format_time(statistics.median(ours_ns)), format_time(statistics.median(baseline_ns)), baseline,
               format_ratio(median), unsure, format_ratio(low), format_ratio(high)),
              flush=True)


if __name__ == "__main__":
    main()
