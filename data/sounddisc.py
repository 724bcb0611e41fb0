#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Builds the sample sound disc folder from the sample collection.

Speaks each joke that has a recording name into <disc>/wav/<soundFile>.wav and a greeting into
<disc>/wav/intro.wav with espeak-ng's Greek voice, and writes the marker file. A WAV is spoken again
only when its text or the voice settings changed (a digest per WAV is kept in the stamp folder), so a
rebuild after a small edit of the collection takes a moment.

usage: sounddisc.py JOKES.tsv DISC_DIR STAMP_DIR [--espeak PROGRAM]
"""

import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys

VOICE = "el"
SPEED = "170"
INTRO_TEXT = "Καλώς ήρθατε στα ανέκδοτα του ZOLT! Καλή διασκέδαση."
MARKER_NAME = "xZOLTx.xyz"
MARKER_LINES = ["velmora sample sound disc", "xZOLTx"]
HEADER = ["id", "titlos", "category", "perigrafi", "soundFile"]


def unescape(field):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            nxt = field[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(nxt, "\\" + nxt))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def safe_name(name):
    """A recording name that stays inside the wav folder (the reader refuses the others too)."""
    if not name or ".." in name or any(c in name for c in "/\\:"):
        return False
    return all(ord(c) >= 0x20 and ord(c) != 0x7F for c in name)


def read_recordings(path):
    """(file name, text to speak) for every joke with a recording name."""
    recordings = {}
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    header = [h.strip() for h in lines[0].rstrip("\r").split("\t")]
    if header != HEADER:
        sys.exit(f"{path}: header must be {' '.join(HEADER)}, found {' '.join(header)}")
    for number, line in enumerate(lines[1:], start=2):
        line = line.rstrip("\r")
        if not line.strip():
            continue
        fields = [unescape(f) for f in line.split("\t")]
        if len(fields) != len(HEADER):
            sys.exit(f"{path}:{number}: {len(fields)} fields, expected {len(HEADER)}")
        row = dict(zip(HEADER, fields))
        name = row["soundFile"].strip()
        if not name:
            continue
        if not safe_name(name):
            print(f"{path}:{number}: recording name {name!r} skipped: it leaves the wav folder",
                  file=sys.stderr)
            continue
        text = row["titlos"].strip() + ".\n" + row["perigrafi"].strip()
        recordings[name + ".wav"] = text
    return recordings


def digest(text):
    return hashlib.sha256(f"{VOICE}\0{SPEED}\0{text}".encode("utf-8")).hexdigest()


def speak(espeak, text, wav):
    tmp = wav + ".part"
    subprocess.run([espeak, "-v", VOICE, "-s", SPEED, "-w", tmp, "--stdin"], input=text.encode("utf-8"),
                   check=True, stdout=subprocess.DEVNULL)
    os.replace(tmp, wav)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("jokes")
    parser.add_argument("disc")
    parser.add_argument("stamps")
    parser.add_argument("--espeak", default="espeak-ng")
    args = parser.parse_args()

    recordings = read_recordings(args.jokes)
    recordings["intro.wav"] = INTRO_TEXT
    wav_dir = os.path.join(args.disc, "wav")
    os.makedirs(wav_dir, exist_ok=True)
    os.makedirs(args.stamps, exist_ok=True)

    # Recordings this script made earlier for jokes that are gone.
    for stamp in os.listdir(args.stamps):
        if stamp.endswith(".sha256") and stamp[: -len(".sha256")] not in recordings:
            for stale in (os.path.join(wav_dir, stamp[: -len(".sha256")]), os.path.join(args.stamps, stamp)):
                if os.path.exists(stale):
                    os.remove(stale)

    todo = []
    for name, text in sorted(recordings.items()):
        wav = os.path.join(wav_dir, name)
        stamp = os.path.join(args.stamps, name + ".sha256")
        want = digest(text)
        try:
            with open(stamp, encoding="ascii") as f:
                if f.read().strip() == want and os.path.isfile(wav):
                    continue
        except OSError:
            pass
        todo.append((name, text, wav, stamp, want))

    def run(item):
        name, text, wav, stamp, want = item
        speak(args.espeak, text, wav)
        with open(stamp, "w", encoding="ascii") as f:
            f.write(want + "\n")
        return name

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for name in pool.map(run, todo):
            pass
    print(f"sound disc: {len(todo)} of {len(recordings)} recordings spoken")

    marker = "".join(line + "\r\n" for line in MARKER_LINES).encode("ascii")
    write_if_changed(os.path.join(args.disc, MARKER_NAME), marker)


if __name__ == "__main__":
    main()
