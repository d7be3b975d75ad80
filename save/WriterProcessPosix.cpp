#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "save/WriterProcess.h"

long CurrentProcessId() {
    return static_cast<long>(getpid());
}

// A process that exists but belongs to someone else answers EPERM: still alive.
bool ProcessGone(long pid) {
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
