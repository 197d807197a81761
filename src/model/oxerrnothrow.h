#ifndef OXERR_NOTHROW_H
#define OXERR_NOTHROW_H

#include <exception>

// No exception leaves the library: Qt reports an allocation that fails by
// throwing std::bad_alloc, and each exported operation that reads or writes
// turns that into its ordinary failure.
template <typename Work, typename Failure>
auto oxErrNoThrow(Work&& work, Failure&& failure) -> decltype(work())
{
    try {
        return work();
    } catch (const std::exception&) {
        return failure();
    }
}

#endif // OXERR_NOTHROW_H
