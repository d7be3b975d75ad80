"""Figures the kernel keeps for a running process, read from /proc."""


def status_kib(pid, field):
    """A size line of /proc/PID/status, such as VmRSS or VmHWM, in KiB; 0 when it is absent."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0
