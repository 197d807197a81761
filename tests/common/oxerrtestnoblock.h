#ifndef OXERR_TESTS_NOBLOCK_H
#define OXERR_TESTS_NOBLOCK_H

// Runs work in a forked child that an alarm ends after a few seconds, so
// that a test of something that must not block (an open of a FIFO, say)
// fails instead of hanging the whole run.

#include <QtCore/QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

namespace OxErrTest {

enum class ChildEnd
{
    Passed,  // work returned true
    Failed,  // work returned false
    Blocked, // still running when the alarm came
    Crashed
};

template <typename Work> ChildEnd runWithoutBlocking(Work&& work, unsigned seconds = 10)
{
    const pid_t child = ::fork();
    if (child < 0)
        return ChildEnd::Crashed;
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? ChildEnd::Blocked : ChildEnd::Crashed;
    return WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

} // namespace OxErrTest

#endif // Q_OS_UNIX

#endif // OXERR_TESTS_NOBLOCK_H
