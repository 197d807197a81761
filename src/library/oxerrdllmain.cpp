// The library's entry point on Windows: thread attach and detach
// notifications are of no use to a library without threads or global state.
#include <QtCore/qglobal.h>

#if defined(Q_OS_WIN)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
#endif
