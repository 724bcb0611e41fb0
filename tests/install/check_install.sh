#!/bin/bash
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check_install.sh BUILD_DIR APP_ID VERSION
# Installs the build into a temporary DESTDIR and checks the installation as a desktop and a new
# user would meet it: the files in their FHS places, the menu entry and metainfo valid, --version and
# the manual pages with the licence, and the installed reader started with a private home: its first
# run writes velmora.ini in that home's configuration folder, writes nothing under the prefix, and
# opens its main window on the installed collection. Then again with the whole prefix read-only, as a
# user the permissions bind.
set -u
build=$1 app_id=$2 version=$3
work=$(mktemp -d /tmp/velmora-install.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
prefix=$root/usr
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || {
    cat "$work/install.log"; fail "cmake --install"; }

for f in bin/velmora bin/velmora-admin share/velmora/qvvvbts.xcm share/velmora/help/index.html \
    share/velmora/sounddisc/xZOLTx.xyz share/velmora/sounddisc/wav/intro.wav \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
    share/icons/hicolor/256x256/apps/$app_id.png share/man/man1/velmora.1.gz \
    share/man/man1/velmora-admin.1.gz share/doc/velmora/copyright share/doc/velmora-data/copyright \
    share/doc/velmora-data/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -d "$prefix/share/velmora/drives/e/wav" ] || fail "the installed drive pin does not reach the sound disc"
[ -z "$(find "$root" -name velmora.ini)" ] || fail "a velmora.ini was installed"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
[ "$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/$app_id.png" | tr -s ' ')" = \
    " 0 0 0 48 0 0 0 48" ] || fail "the 48x48 icon is not 48 x 48"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
# Pedantic: notes and hints fail too, as a software centre's review would flag them.
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate --pedantic"
# The component id, the menu entry and the icon share one lower-case name.
[ "$app_id" = "${app_id,,}" ] || fail "the component id $app_id is not lower case"
grep -qx "  <id>$app_id</id>" "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo id"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "menu entry icon"

licence="License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>."
for program in velmora velmora-admin; do
    out=$("$prefix/bin/$program" --version) || fail "$program --version"
    [ "$(head -n1 <<<"$out")" = "$program $version" ] || fail "$program --version: $(head -n1 <<<"$out")"
    grep -qxF "$licence" <<<"$out" || fail "$program --version names no licence"
done
"$prefix/bin/velmora" --help | grep -q '^Usage: .*velmora' || fail "velmora --help"
for package in velmora velmora-data; do
    grep -qx "License: GPL-3.0-or-later" "$prefix/share/doc/$package/copyright" ||
        fail "$package's copyright names no GPL-3.0-or-later"
    grep -q "^License: MIT" "$prefix/share/doc/$package/copyright" && fail "$package's copyright names MIT"
done
[ -z "$(find "$root" -name '*.mdb')" ] || fail "test fixtures were installed"

# The manual pages: their sections, the version and the licence; man renders them without a warning.
page() { zcat "$prefix/share/man/man1/$1.1.gz"; }
page velmora | grep -q '^\.TH VELMORA "1"' || fail "velmora(1)"
page velmora-admin | grep -q '^\.TH VELMORA\\-ADMIN "1"' || fail "velmora-admin(1)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS LOGIN '"SOUND DISC"' MAIL ENVIRONMENT FILES COPYRIGHT \
    '"SEE ALSO"'; do
    page velmora | grep -qx "\.SH $section" || fail "velmora(1) has no section $section"
done
for section in NAME SYNOPSIS DESCRIPTION COMMANDS '"EXIT STATUS"' COPYRIGHT '"SEE ALSO"'; do
    page velmora-admin | grep -qx "\.SH $section" || fail "velmora-admin(1) has no section $section"
done
# One subsection per command that the program's overview names, each with the command's own options.
commands=$("$prefix/bin/velmora-admin" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
[ "$(wc -w <<<"$commands")" -ge 7 ] || fail "velmora-admin --help names too few commands: $commands"
[ "$(page velmora-admin | grep -c '^\.SS ')" = "$(wc -w <<<"$commands")" ] || fail "velmora-admin(1) subsections"
for command in $commands; do
    page velmora-admin | grep -qx "\.SS $command" || fail "velmora-admin(1) has no section for $command"
done
page velmora-admin | sed -n '/^\.SS add-user$/,/^\.SS /p' | grep -q '^\\fB\\-\\-scrambled\\fR$' ||
    fail "velmora-admin(1): add-user without its option --scrambled"
page velmora-admin | sed -n '/^\.SS query$/,/^\.SS /p' | grep -q '^\\fB\\-\\-timeout\\fR \\fISECONDS\\fR$' ||
    fail "velmora-admin(1): query without its option --timeout"
page velmora | grep -qF "Χρήση Τοπικής βάσης" || fail "velmora(1) lost the Greek of the login window"
for program in velmora velmora-admin; do
    page $program | grep -qF "GPL-3.0-or-later" || page $program | grep -qF 'GPL\-3.0\-or\-later' ||
        fail "$program(1) names no licence"
    page $program | grep -qF "$version" || fail "$program(1) without the version"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $program(1): $warnings"
done

# A private X server; the reader's window is looked for by its class and title.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
display=:$(head -n1 "$work/display")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$app_id.desktop")

# run_reader NAME [USER]: starts the installed reader with a fresh private home and checks its first run.
run_reader() {
    local name=$1 user=${2:-} home=$work/home-$1 as=()
    mkdir -p "$home/run" && chmod 700 "$home/run"
    if [ -n "$user" ]; then
        chown -R "$user" "$home"
        as=(runuser -u "$user" --)
    fi
    touch "$work/before-$name"
    sleep 1 # a file written in the same second as the mark must still count as newer
    "${as[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" \
        XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb "$prefix/bin/velmora" \
        >"$work/reader-$name.log" 2>&1 &
    local pid=$! window=
    pids+=($pid)
    for _ in $(seq 120); do
        window=$(xwininfo -display "$display" -root -tree 2>/dev/null |
            grep -F "(\"velmora\" \"$wm_class\")" | awk '{print $1}' | while read -r id; do
                xprop -display "$display" -id "$id" _NET_WM_NAME 2>/dev/null | grep -q 'Morvek - ' &&
                    xwininfo -display "$display" -id "$id" | grep -q 'IsViewable' && echo "$id"
            done | head -n1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    [ -n "$window" ] || { cat "$work/reader-$name.log"; fail "$name: the main window did not open"; }
    # Nothing else is shown: no error window about the collection, no notice of a missing sound disc.
    sleep 1
    local others
    others=$(xwininfo -display "$display" -root -tree | grep -F "(\"velmora\" \"$wm_class\")" |
        awk '{print $1}' | while read -r id; do
            [ "$id" = "$window" ] && continue
            xwininfo -display "$display" -id "$id" | grep -q 'IsViewable' &&
                xprop -display "$display" -id "$id" _NET_WM_NAME
        done)
    [ -z "$others" ] || fail "$name: other windows shown: $others"
    local ini=$home/.config/velmora/velmora.ini
    [ -f "$ini" ] || fail "$name: no $ini"
    [ "$(wc -l <"$ini")" = 4 ] || fail "$name: velmora.ini has not four lines"
    [ "$(grep -c $'\r$' "$ini")" = 4 ] || fail "$name: velmora.ini lines without CR LF"
    [ "$(head -n1 "$ini")" = "$prefix/share/velmora\\qvvvbts.xcm"$'\r' ] ||
        fail "$name: line 1 is $(head -n1 "$ini")"
    local written
    written=$(find "$root" -newer "$work/before-$name")
    [ -z "$written" ] || fail "$name: written under the prefix: $written"
    kill "$pid"
    wait "$pid" 2>/dev/null
    echo "$name: main window $window, $ini as expected, nothing written under the prefix"
}

run_reader first-run

# The same with the prefix read-only. Root ignores permissions, so root runs it as another user.
chmod -R a-w "$root"
if [ "$(id -u)" != 0 ]; then
    run_reader read-only-prefix
elif id velmora-install >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin \
    velmora-install 2>/dev/null; then
    run_reader read-only-prefix velmora-install
else
    echo "SKIPPED: the read-only prefix needs a user other than root, and none could be made"
fi
