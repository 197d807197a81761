#include "oxerrstandins.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Far more saves than the tool or any build runs at once.
constexpr int Slots = 64;
constexpr int PathBytes = 4096;

enum State : int
{
    Free,
    Filling,
    Ready
};

struct Slot
{
    std::atomic<int> state{Free};
    char path[PathBytes];
};

Slot table[Slots];

} // namespace

namespace OxErrStandIns {

int add(const QByteArray& nativePath)
{
    // The copy includes the terminating NUL, so 4095 bytes is the longest path that fits.
    if (nativePath.size() >= PathBytes)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        // Set anew for each slot, since a failed exchange overwrites it with the state found.
        int expected = Free;
        if (!table[i].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(table[i].path, nativePath.constData(), size_t(nativePath.size()) + 1);
        table[i].state.store(Ready);
        return i;
    }
    return -1;
}

void remove(int slot)
{
    if (slot >= 0 && slot < Slots)
        table[slot].state.store(Free);
}

void removeAll()
{
    for (Slot& slot : table) {
        if (slot.state.load() != Ready)
            continue;
#ifdef Q_OS_WIN
        std::remove(slot.path);
#else
        ::unlink(slot.path);
#endif
    }
}

} // namespace OxErrStandIns
