"""A private session bus for one run: dbus-daemon with a configuration of its own,
so no service of this machine is started on it."""

import os
import subprocess

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    def __init__(self, workdir):
        os.makedirs(workdir, exist_ok=True)
        socket = os.path.join(workdir, "bus")
        config = os.path.join(workdir, "bus.conf")
        with open(config, "w") as out:
            out.write(CONFIG.format(socket=socket))
        self.process = subprocess.Popen(
            ["dbus-daemon", "--nofork", "--print-address=1", f"--config-file={config}"],
            stdout=subprocess.PIPE, stderr=open(os.path.join(workdir, "bus.log"), "w"), text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            raise RuntimeError("dbus-daemon did not start; see bus.log")

    def close(self):
        self.process.terminate()
        self.process.wait(5)
