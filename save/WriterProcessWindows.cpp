#include <windows.h>

#include "save/WriterProcess.h"

long CurrentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

// A process of another user cannot be opened but is still there.
bool ProcessGone(long pid) {
    if (pid <= 0) {
        return false;
    }
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}
