#ifndef OXERR_NOTHROW_H
#define OXERR_NOTHROW_H

#include <QtCore/QString>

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

// For a failure that formats its message: when even that runs out of memory,
// the message stays as it was and the failure is still reported.
template <typename Format> void oxErrSetMessage(QString& message, Format&& format) noexcept
{
    try {
        message = format();
    } catch (const std::exception&) {
    }
}

#endif // OXERR_NOTHROW_H
