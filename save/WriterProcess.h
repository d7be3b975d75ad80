#pragma once

// The processes that write temporary files beside a save file, as the system
// numbers them.
long CurrentProcessId();

// Whether no process of this id runs any more; a process of someone else's
// still runs.
bool ProcessGone(long pid);
