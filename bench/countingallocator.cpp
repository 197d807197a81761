#include "countingallocator.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>

// The C allocator is replaced for the whole process (Qt's containers allocate
// with malloc, not with operator new), forwarding to glibc's own entry points.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

// Single-threaded benchmarks: plain counters are enough.
unsigned long long allocations = 0;
long long liveBytes = 0;

// glibc keeps one size word in front of every chunk.
constexpr long long ChunkOverhead = sizeof(size_t);

void* counted(void* pointer)
{
    if (pointer) {
        ++allocations;
        liveBytes += static_cast<long long>(malloc_usable_size(pointer)) + ChunkOverhead;
    }
    return pointer;
}

void uncount(void* pointer)
{
    if (pointer)
        liveBytes -= static_cast<long long>(malloc_usable_size(pointer)) + ChunkOverhead;
}

} // namespace

namespace OxErrBench {

unsigned long long allocationCount()
{
    return allocations;
}
long long liveHeapBytes()
{
    return liveBytes;
}

} // namespace OxErrBench

extern "C" {

void* malloc(size_t size) noexcept
{
    return counted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) noexcept
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* pointer, size_t size) noexcept
{
    uncount(pointer);
    void* moved = __libc_realloc(pointer, size);
    if (moved)
        return counted(moved);
    // A failed realloc keeps the old block; realloc(p, 0) frees it.
    if (size != 0 && pointer)
        liveBytes += static_cast<long long>(malloc_usable_size(pointer)) + ChunkOverhead;
    return nullptr;
}

void free(void* pointer) noexcept
{
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** result, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* pointer = counted(__libc_memalign(alignment, size));
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(size_t size) noexcept
{
    return counted(__libc_memalign(4096, size));
}

void* pvalloc(size_t size) noexcept
{
    return counted(__libc_memalign(4096, (size + 4095) & ~size_t(4095)));
}

} // extern "C"
