#ifndef TS_BENCHHEAP_H_INCLUDED
#define TS_BENCHHEAP_H_INCLUDED

// One heap policy for the benchmarks that grow blocks, set before each runs
// (Setup). glibc moves its mmap and trim thresholds as large blocks come and
// go, so without this the same code times differently depending on what ran
// before in the process, or on nothing having run, in a fresh one (where the
// baselines pay page faults on every iteration). With fixed thresholds every
// block up to 32 MiB lives in the heap and is kept there: a growing block
// then moves by copying unless it can grow in place, whoever grows it.

#include <malloc.h>

#include <benchmark/benchmark.h>

inline void g_FixBenchHeap(benchmark::State const &)
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

#endif
