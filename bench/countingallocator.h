#ifndef OXERR_BENCH_COUNTINGALLOCATOR_H
#define OXERR_BENCH_COUNTINGALLOCATOR_H

// Every heap block of the process is counted: the benchmark program replaces
// malloc and its relatives, which Qt's containers and operator new use.
namespace OxErrBench {

/// Blocks allocated since the start of the process.
unsigned long long allocationCount();
/// Bytes of the blocks alive now, glibc's chunk header included.
long long liveHeapBytes();

} // namespace OxErrBench

#endif // OXERR_BENCH_COUNTINGALLOCATOR_H
