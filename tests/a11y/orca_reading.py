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
import os
import re
import shutil
import subprocess
import sys
import time

# No compiled copy of the shared module beside the sources, where it would be a file without a licence.
sys.dont_write_bytecode = True
from desktop_session import Session, require, skip

WAIT = 90  # seconds for one thing Orca should say; polled, generous for a loaded machine
HERE = os.path.dirname(os.path.abspath(__file__))

SEARCH_FIELD = "Πληκτρολογείστε τη λέξη που θέλετε"
FOUND = "Βρέθηκαν 3 ανέκδοτα"
ROW_ONE = "1. Ο γάτος του δασκάλου"
JOKE_ONE = "Πορτοκαλής γάτος"
JOKE_TWO = "Μελαγχολικός ψαράς"
PROBLEM = "Το αρχείο της συλλογής δεν ανοίγει"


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
        """words: what an utterance must hold, or a tuple of what it may hold instead."""
        choices = (words,) if isinstance(words, str) else words

        def find(text):
            for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?=[{ \n]|$)", text, re.S):
                if any(w in m.group(1) for w in choices):
                    return m
            return None
        return self.wait_for(what, find, proc)


def run(windows_program):
    require(("openbox", "xdotool", "pulseaudio", "speech-dispatcher", "orca"), ("pyatspi", "speechd"),
            "python3-pyatspi or python3-speechd")

    session = Session("velmora-orca-")
    failures = []
    try:
        try:
            session.start_x()
            session.start_bus(screen_reader=True)
            session.start_audio()
        except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
            skip("the desktop session for Orca cannot be started here: %s" % e)
        session.start(["openbox", "--sm-disable"])
        log = OrcaLog(os.path.join(session.dir, "orca-debug.out"))
        orca = session.start(["/usr/bin/python3", "-c", ORCA_RUNNER, log.path])
        # Orca 43 (Debian 12) and Orca 48 (Debian 13) mark the end of their start-up differently.
        if not log.wait_line("that it started", r"ORCA: (Startup complete|Starting Atspi main event loop)", orca):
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
        # Orca 43 names the window the focus comes back to; Orca 48 reads only the row it lands on.
        expect("the search window again", ("Σύνθετη αναζήτηση", ROW_ONE))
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
