#!/usr/bin/env python3
"""Runs benchmark pairs, each benchmark in a fresh process, and prints ratios.

A benchmark that runs after others in one process inherits their heap: a
fragmented heap can make a growing block copy where a fresh one would have
grown in place, and the ratio then says more about the order of the run than
about the code. Here every benchmark of a pair runs alone in its own process
(pinned to one core when --cpu is given), and the ratio is ours / baseline
of the median over the repetitions.

The pairs file holds one pair per line, "ours baseline" (full benchmark
names with their arguments, as --benchmark_list_tests prints them); '#'
starts a comment.

    bench/run_pairs.py build/release/bin/bench_bedrock bench/pairs_bedrock.txt --cpu 3
"""

import argparse
import json
import re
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
        "--benchmark_report_aggregates_only=true",
    ]
    if min_time:
        command.append("--benchmark_min_time=%s" % min_time)
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("pairs")
    parser.add_argument("--cpu", help="pin every run to these cores (a taskset list, e.g. 3 or 4-7)")
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--min-time", help="passed to --benchmark_min_time")
    parser.add_argument("--filter", default="", help="only pairs whose first name matches this regex")
    arguments = parser.parse_args()

    pairs = []
    with open(arguments.pairs) as pairs_file:
        for line in pairs_file:
            line = line.split("#", 1)[0].split()
            if line:
                if len(line) != 2:
                    sys.exit("a pair is two names: " + " ".join(line))
                pairs.append(tuple(line))

    print("| benchmark | ours | baseline | ratio |")
    print("|---|---|---|---|")
    for ours, baseline in pairs:
        if arguments.filter and not re.search(arguments.filter, ours):
            continue
        times = []
        for name in (ours, baseline):
            value, unit = run_one(arguments.binary, name, arguments.cpu, arguments.repetitions, arguments.min_time)
            times.append(to_ns(value, unit))
        print("| %s | %s | %s (%s) | %.2f |" % (ours, format_time(times[0]), format_time(times[1]), baseline,
                                                 times[0] / times[1]), flush=True)


if __name__ == "__main__":
    main()
