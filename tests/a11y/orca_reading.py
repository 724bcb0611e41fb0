#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A blind reader's session with the real screen reader, Orca.

Starts a private desktop session: an X server with a window manager (openbox), a session bus, the
accessibility bus with its registry and the screen reader flag raised as a desktop raises it when it
starts a screen reader, a PulseAudio server with a null sink for speech-dispatcher, and Orca writing its
debug log line by line. The windows program (orca_windows) opens the word search; xdotool types as the
reader does, and the test reads what Orca spoke from its log: the search field's name, the number of
jokes found once typing stops, a row with its number, the joke's first words on opening and after each
step with the focus staying in the text, the error window's problem, and the language the Greek text is
tagged with. No recording may start by itself while the screen reader speaks. Exits 77 (skipped) with a
message only where the machine cannot run Orca.
"""
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 90  # seconds for one thing Orca should say; polled, generous for a loaded machine
HERE = os.path.dirname(os.path.abspath(__file__))

SEARCH_FIELD = "Πληκτρολογείστε τη λέξη που θέλετε"
FOUND = "Βρέθηκαν 3 ανέκδοτα"
ROW_ONE = "1. Ο γάτος του δασκάλου"
JOKE_ONE = "Πορτοκαλής γάτος"
JOKE_TWO = "Μελαγχολικός ψαράς"
PROBLEM = "Το αρχείο της συλλογής δεν ανοίγει"


def die_with_parent():
    # The session's processes end with this script, also when it is killed at a time limit.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


class Session:
    def __init__(self):
        self.procs = []
        self.dir = tempfile.mkdtemp(prefix="velmora-orca-")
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

    def start_bus(self):
        proc = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        address = proc.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        for _ in range(100):
            out = self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"])
            if out.returncode == 0 and "string" in out.stdout:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the AT-SPI bus did not start")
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
        if getattr(self, "pulse", False):
            self.run(["pulseaudio", "--kill"])
        # speech-dispatcher was spawned by Orca's client into the session's folder.
        pid_file = os.path.join(self.dir, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        shutil.rmtree(self.dir, ignore_errors=True)


# Orca's debug file is block-buffered; this runs Orca with it written line by line.
ORCA_RUNNER = r"""
import builtins, runpy, sys
log = sys.argv[1]
real_open = builtins.open
def line_open(file, mode="r", *args, **kw):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kw)
builtins.open = line_open
sys.argv = ["orca", "--replace", "--debug-file", log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class OrcaLog:
    def __init__(self, path):
        self.path = path
        self.seen = 0  # characters of the log already used by a wait

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def speech(self):
        # An utterance may hold line breaks, so it may go on over several lines of the log.
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?=[{ \n]|$)", self.text(), re.S)]

    def wait_for(self, what, find, proc=None):
        """Waits until find(new text) gives a match after the last one used; returns its text or None."""
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            m = find(self.text()[self.seen:])
            if m:
                self.seen += m.end()
                return m.group(0)
            if proc is not None and proc.poll() is not None:
                break
            time.sleep(0.2)
        print("FAIL: Orca did not say %s" % what)
        return None

    def mark(self):
        """What Orca says from now on is what the next wait looks at."""
        self.seen = len(self.text())

    def wait_line(self, what, pattern, proc=None):
        return self.wait_for(what, lambda text: re.search(pattern, text), proc)

    def wait_spoken(self, what, words, proc=None):
        def find(text):
            for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?=[{ \n]|$)", text, re.S):
                if words in m.group(1):
                    return m
            return None
        return self.wait_for(what, find, proc)


def run(windows_program):
    for tool in ("Xvfb", "dbus-daemon", "dbus-send", "openbox", "xdotool", "pulseaudio", "speech-dispatcher",
                 "orca"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi2-core is not installed")
    check = subprocess.run(["/usr/bin/python3", "-c", "import pyatspi, speechd"], capture_output=True)
    if check.returncode != 0:
        skip("python3-pyatspi or python3-speechd is not installed")

    session = Session()
    failures = []
    try:
        try:
            session.start_x()
            session.start_bus()
            session.start_audio()
        except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
            skip("the desktop session for Orca cannot be started here: %s" % e)
        session.start(["openbox", "--sm-disable"])
        log = OrcaLog(os.path.join(session.dir, "orca-debug.out"))
        orca = session.start(["/usr/bin/python3", "-c", ORCA_RUNNER, log.path])
        if not log.wait_line("that it started", r"ORCA: Startup complete", orca):
            skip("Orca does not start here (exit %s); its log ends: %s" % (orca.poll(), log.text()[-600:]))

        env = dict(session.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        app = session.start([windows_program], env=env, stdout=subprocess.PIPE, text=True)

        def key(*keys):
            log.mark()
            session.run(["xdotool", "key", "--delay", "120"] + list(keys))

        def expect(what, words):
            line = log.wait_spoken(what, words, app)
            if line is None:
                failures.append(what)
            return line

        # The word search opens with the focus in its field.
        expect("the search field's name", SEARCH_FIELD)
        # The reader types a word and stops: the number found is spoken, the focus staying in the field.
        log.mark()
        session.run(["xdotool", "type", "--delay", "250", "γάτ"])
        expect("the number found", FOUND)
        # Tab to the list and down to the first row: read with its number.
        key("Tab")
        expect("the list's name", "Λίστα ανεκδότων")
        # Down then Up ends on the first row whether the list took the focus on a row or before the rows.
        log.mark()
        session.run(["xdotool", "key", "--delay", "400", "Down", "Up"])
        expect("the first row with its number", ROW_ONE)

        # Return opens the joke: its words are spoken with no further key.
        key("Return")
        expect("the opened joke's first words", JOKE_ONE)
        # The next joke and back, the focus staying in the text: each new joke's first words are spoken.
        key("alt+Right")
        expect("the next joke's first words", JOKE_TWO)
        key("alt+Left")
        expect("the previous joke's first words", JOKE_ONE)
        # Back to the search, out of it: the error window tells its problem as it appears.
        key("Escape")
        expect("the search window again", "Σύνθετη αναζήτηση")
        key("Escape")
        expect("the error window's problem", PROBLEM)
        key("Escape")

        try:
            out, _ = app.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            out = ""
            failures.append("the windows program to end after the error window")
        plays = re.search(r"plays (\d+)", out or "")
        if not plays:
            failures.append("the windows program's count of recordings played (%r)" % out)
        elif plays.group(1) != "0":
            failures.append("no recording starting by itself under the screen reader (%s played)" % plays.group(1))

        # The Greek text goes to speech tagged with its language.
        if not re.search(r"voice requested with language='el'", log.text()):
            failures.append("the Greek text tagged with language 'el'")

        print("What Orca spoke:")
        for line in log.speech():
            print("  " + line)
        for failure in failures:
            print("FAIL: " + failure)
        if failures and os.environ.get("VELMORA_ORCA_LOG"):
            shutil.copy(log.path, os.environ["VELMORA_ORCA_LOG"])
        return 1 if failures else 0
    finally:
        session.stop()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: orca_reading.py WINDOWS_PROGRAM")
        sys.exit(2)
    sys.exit(run(sys.argv[1]))
