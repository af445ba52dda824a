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
names with their arguments, as --benchmark_list_tests prints them), then
optional fields: "cpus=LIST", a taskset list that replaces --cpu for that
pair (threaded benchmarks need a core per thread), and "target=X", the
pair's target: the highest median ratio that meets it ("target=3"), or,
with a unit, the highest median time of ours ("target=250ms"; units ns, us,
ms, s). '#' starts a comment. A benchmark without a baseline of its own is
listed as "name -" and its time alone is printed (its target, if any, is a
time). The table gives each target and whether the median meets it, and
closes with "N of M targets met" when any pair run has one; --targets runs
only the pairs that have one.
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


class BenchmarkError(RuntimeError):
    pass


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
        # A benchmark that stopped with an error reports a time of nothing
        # measured: it is no result, and never a target met.
        if entry.get("error_occurred"):
            raise BenchmarkError("%s: %s" % (name, entry.get("error_message", "error")))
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


class Target:
    """A pair's target: a ratio, or a time of ours in nanoseconds."""

    UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

    def __init__(self, text):
        match = re.fullmatch(r"(\d+(?:\.\d+)?)(ns|us|ms|s)?", text)
        if not match:
            raise ValueError("a target is a ratio (3, 0.5) or a time with its unit (250ms): " + text)
        self.text = text
        self.time = match.group(2) is not None
        self.value = float(match.group(1)) * (self.UNITS[match.group(2)] if self.time else 1.0)

    def met(self, ratio, ours_ns):
        return (ours_ns if self.time else ratio) <= self.value

    def __str__(self):
        return "≤ " + (format_time(self.value) if self.time else self.text)


def read_pairs(path):
    pairs = []
    with open(path) as pairs_file:
        for number, line in enumerate(pairs_file, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            cpus, target = None, None
            for field in fields[2:]:
                try:
                    if field.startswith("cpus=") and cpus is None:
                        cpus = field[len("cpus="):]
                    elif field.startswith("target=") and target is None:
                        target = Target(field[len("target="):])
                    else:
                        raise ValueError("unknown or repeated field " + field)
                except ValueError as fault:
                    sys.exit("%s:%d: %s" % (path, number, fault))
            if len(fields) < 2:
                sys.exit("%s:%d: a pair is two names, then cpus=LIST and target=X if wanted: %s" %
                         (path, number, line.strip()))
            if target is not None and fields[1] == "-" and not target.time:
                sys.exit("%s:%d: a benchmark without a baseline has no ratio: its target is a time (250ms)" %
                         (path, number))
            pairs.append((fields[0], fields[1], cpus, target))
    return pairs


def list_benchmarks(binary):
    output = subprocess.run([binary, "--benchmark_list_tests=true"], check=True, capture_output=True,
                            text=True).stdout
    return [line.strip() for line in output.splitlines() if line.strip()]


def check(binary, pairs):
    known = list_benchmarks(binary)
    named = set()
    faults = []
    for ours, baseline, _, _ in pairs:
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
    parser.add_argument("--targets", action="store_true", help="only the pairs that have a target")
    arguments = parser.parse_args()

    pairs = read_pairs(arguments.pairs or default_pairs_file(arguments.binary))
    if arguments.check:
        sys.exit(0 if check(arguments.binary, pairs) else 1)

    print("| benchmark | ours | baseline | ratio (median) | spread | target | met |")
    print("|---|---|---|---|---|---|---|")
    met, judged = 0, 0
    for ours, baseline, cpus, target in pairs:
        if arguments.filter and not re.search(arguments.filter, ours):
            continue
        if arguments.targets and target is None:
            continue
        cpu = cpus if cpus is not None else arguments.cpu
        try:
            judged_pair = measure_pair(arguments, ours, baseline, cpu, target)
        except BenchmarkError as error:
            judged_pair = False if target is not None else None
            print("| %s | error | – | – | – | %s | not met (%s) |" %
                  (ours, target if target is not None else "–", error), flush=True)
        if judged_pair is not None:
            judged += 1
            met += judged_pair
    if judged:
        print()
        print("%d of %d targets met" % (met, judged))


# Measures one pair and prints its row: True or False when it has a target
# (met or not), None when it has none.
def measure_pair(arguments, ours, baseline, cpu, target):
    if baseline == "-":
        alone = [to_ns(*run_one(arguments.binary, ours, cpu, arguments.repetitions, arguments.min_time))
                 for _ in range(arguments.runs)]
        median = statistics.median(alone)
        verdict = "–"
        ok = None
        if target is not None:
            ok = target.met(None, median)
            verdict = "met" if ok else "not met"
        print("| %s | %s | – | – | %s–%s | %s | %s |" %
              (ours, format_time(median), format_time(min(alone)), format_time(max(alone)),
               target if target is not None else "–", verdict), flush=True)
        return ok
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
    verdict = "–"
    ok = None
    if target is not None:
        ok = target.met(median, statistics.median(ours_ns))
        # A spread too wide to be a measurement judges nothing for sure.
        verdict = ("met" if ok else "not met") + unsure
    print("| %s | %s | %s (%s) | %s%s | %s–%s | %s | %s |" %
          (ours, format_time(statistics.median(ours_ns)), format_time(statistics.median(baseline_ns)), baseline,
           format_ratio(median), unsure, format_ratio(low), format_ratio(high),
           target if target is not None else "–", verdict),
          flush=True)
    return ok


if __name__ == "__main__":
    main()
