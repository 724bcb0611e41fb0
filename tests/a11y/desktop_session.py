# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop session for the accessibility tests: an X server, a session bus, the AT-SPI bus
with its registry (with the screen reader flag raised, as a desktop raises it when it starts one) and,
for speech, a PulseAudio server with a null sink. Everything it starts ends with the test."""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def die_with_parent():
    # The session's processes end with the test, also when it is killed at a time limit.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def require(tools, modules, packages):
    """Skips the test unless the session's programs and these, and the Python modules, are here."""
    for tool in ("Xvfb", "dbus-daemon", "dbus-send") + tuple(tools):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi2-core is not installed")
    check = subprocess.run(["/usr/bin/python3", "-c", "import " + ", ".join(modules)], capture_output=True)
    if check.returncode != 0:
        skip(packages + " is not installed")


class Session:
    def __init__(self, prefix):
        self.procs = []
        self.pulse = False
        self.dir = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.dir, 0o700)
        self.env = dict(os.environ)
        for sub in ("config", "data", "cache"):
            os.makedirs(os.path.join(self.dir, sub))
        self.env.update({
            "XDG_RUNTIME_DIR": self.dir,
            "HOME": self.dir,
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "XDG_DATA_HOME": os.path.join(self.dir, "data"),
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
            "GTK_MODULES": "",
        })
        for var in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                    "PULSE_SERVER", "SPEECHD_ADDRESS", "PYTHONPATH"):
            self.env.pop(var, None)

    def start(self, args, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        kw.setdefault("env", self.env)
        proc = subprocess.Popen(args, start_new_session=True, preexec_fn=die_with_parent, **kw)
        self.procs.append(proc)
        return proc

    def run(self, args, timeout=20):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)

    def start_x(self):
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                   pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display

    def start_bus(self, screen_reader=False):
        proc = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        address = proc.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The AT-SPI bus and its registry; the launcher registers org.a11y.Bus on the session bus.
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        for _ in range(100):
            out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"])
            if out.returncode == 0 and "string" in out.stdout:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the AT-SPI bus did not start")
        if not screen_reader:
            return
        # What the desktop does when it starts a screen reader for the reader.
        for flag in ("IsEnabled", "ScreenReaderEnabled"):
            out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:" + flag,
                            "variant:boolean:true"])
            if out.returncode != 0:
                raise RuntimeError("cannot raise %s: %s" % (flag, out.stderr.strip()))

    def start_audio(self):
        # speech-dispatcher's output module speaks into a null sink of a private server.
        out = self.run(["pulseaudio", "-D", "-n", "--exit-idle-time=-1", "--log-target=stderr",
                        "--load=module-null-sink sink_name=velmora_orca",
                        "--load=module-native-protocol-unix"])
        if out.returncode != 0:
            raise RuntimeError("pulseaudio did not start: " + out.stderr.strip()[-300:])
        self.pulse = True

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for proc in self.procs:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
        if self.pulse:
            self.run(["pulseaudio", "--kill"])
        # A speech-dispatcher that a screen reader's client spawned into the session's folder.
        pid_file = os.path.join(self.dir, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        shutil.rmtree(self.dir, ignore_errors=True)
