#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""adminman.py VELMORA_ADMIN TEMPLATE DATE OUTPUT

Writes the manual page velmora-admin(1) from the program's own texts into TEMPLATE, roff written by
hand: the overview (--help) names the commands for @SYNOPSIS@, each command's --help gives its section
of @COMMANDS@ (usage, what it does, its options), --version gives @VERSION@ and @LICENSE@."""

import re
import subprocess
import sys


def run(program, *args):
    return subprocess.run([program, *args], check=True, capture_output=True, encoding="utf-8").stdout


def escape(text):
    """Text as roff shows it: backslashes and a leading dot or quote kept literal."""
    text = text.replace("\\", "\\e")
    return "\\&" + text if text[:1] in (".", "'") else text


def literal(text):
    """A command line or option as it is typed: hyphens are minus signs, so it can be copied."""
    return escape(text).replace("-", "\\-")


def paragraphs(lines):
    """Roff for help text: lines that begin with blanks are shown as they are, the rest is filled."""
    out, prose = [], []
    for line in lines + [""]:
        if line.startswith("  "):
            if prose:
                out += [".PP", escape(" ".join(prose))]
                prose = []
            out += [".RS", ".nf", escape(line.strip()), ".fi", ".RE"]
        elif line.strip():
            prose.append(line.strip())
        elif prose:
            out += [".PP", escape(" ".join(prose))]
            prose = []
    return out


def command_section(program, name):
    lines = run(program, name, "--help").rstrip("\n").split("\n")
    usage = re.fullmatch(r"Usage: velmora-admin (.*)", lines[0])
    if not usage:
        sys.exit(f"adminman: {name} --help does not begin with its usage")
    body, options = lines[1:], []
    if "Options:" in body:
        at = body.index("Options:")
        body, option_lines = body[:at], body[at + 1:]
        for line in option_lines:
            option = re.fullmatch(r"  (\S.*?)  +(\S.*)", line)
            if not option:
                sys.exit(f"adminman: {name} --help has an option line it does not read: {line!r}")
            options.append(option.groups())
    out = [f".SS {name}", ".PP", f"\\fBvelmora\\-admin {literal(name)}\\fR {literal(usage.group(1)[len(name):].strip())}"]
    out += paragraphs(body)
    for syntax, text in options:
        flag, _, argument = syntax.partition(" ")
        out += [".TP", f"\\fB{literal(flag)}\\fR" + (f" \\fI{literal(argument)}\\fR" if argument else ""), escape(text)]
    return out


def main():
    program, template, date, output = sys.argv[1:]
    version_lines = run(program, "--version").rstrip("\n").split("\n")
    version = version_lines[0].split(" ", 1)[1]
    overview = run(program, "--help").split("\n")
    if "Commands:" not in overview:
        sys.exit("adminman: the overview lists no commands")
    commands = []
    for line in overview[overview.index("Commands:") + 1:]:
        if not line.startswith("  "):
            break
        name, _, usage = line.strip().partition(" ")
        commands.append((name, usage))

    synopsis = []
    for name, usage in commands:
        synopsis += [f"\\fBvelmora\\-admin {literal(name)}\\fR {literal(usage)}", ".br"]
    synopsis += ["\\fBvelmora\\-admin\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR", ".br",
                 "\\fBvelmora\\-admin \\-\\-help\\fR | \\fB\\-\\-version\\fR"]
    sections = []
    for name, _ in commands:
        sections += command_section(program, name)
    parts = {"@SYNOPSIS@": synopsis, "@COMMANDS@": sections,
             "@LICENSE@": "\n.br\n".join(escape(line) for line in version_lines[1:]).split("\n")}
    page = []
    with open(template, encoding="utf-8") as f:
        for line in f.read().rstrip("\n").split("\n"):
            if line in parts:
                page += parts[line]
            else:
                page.append(line.replace("@VERSION@", version).replace("@DATE@", date))
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
