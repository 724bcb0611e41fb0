#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The reader's windows as the desktop's accessibility bus (AT-SPI) presents them.

Starts a private X server, a private session bus and the AT-SPI bus with its registry, runs the
windows program there with Qt's accessibility on, and reads the tree through the AT-SPI client
library: every interactive object has a role and a name, the pictures are buttons that can be
pressed, the sound picture's name follows what a press does, and the viewer's commands work from
the bus and from the keyboard. Exits 77 (skipped) with a message when the bus cannot be started.
"""
import os
import select
import subprocess
import sys
import time

# No compiled copy of the shared module beside the sources, where it would be a file without a licence.
sys.dont_write_bytecode = True
from desktop_session import Session, die_with_parent, require, skip

# X key codes of the server's standard keymap.
ALT_L, LEFT, PAGE_DOWN = 64, 113, 117
APP_NAME = "velmora-a11y"

LOGIN = "Συμπληρώστε τον κωδικό"
MAIN = "Λεξικό ανεκδότων Morvek"  # the main window's caption begins with the collection's title
BROWSER = "Επιλογή κατηγορίας"
SEARCH = "Σύνθετη αναζήτηση"
VIEWER = "Αποτελέσματα αναζήτησης - Ανέκδοτο"


def run(windows_program):
    require((), ("pyatspi",), "python3-pyatspi")

    session = Session("velmora-a11y-")
    try:
        try:
            session.start_x()
            session.start_bus()
        except (RuntimeError, OSError) as e:
            skip("the accessibility bus cannot be started here: %s" % e)
        env = dict(session.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"})
        app = subprocess.Popen([windows_program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True, start_new_session=True, preexec_fn=die_with_parent)
        session.procs.append(app)
        readable, _, _ = select.select([app.stdout], [], [], 120)
        line = app.stdout.readline().strip() if readable else ""
        if line != "ready":
            print("FAIL: the windows program did not start")
            return 1
        client = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--client"], env=session.env)
        app.stdin.close()
        app.wait(timeout=20)
        return client.returncode
    finally:
        session.stop()


# ---------------------------------------------------------------- the client

def client():
    import pyatspi

    failures = []

    def fail(message):
        failures.append(message)
        print("FAIL: " + message)

    def find_app():
        for _ in range(100):
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == APP_NAME:
                    return app
            time.sleep(0.1)
        return None

    app = find_app()
    if app is None:
        fail("the windows program is not on the accessibility bus")
        return 1

    def title_of(win):
        for title in (LOGIN, MAIN, BROWSER, SEARCH, VIEWER):
            if win.name == title or (title == MAIN and win.name.startswith(MAIN + " - ")):
                return title
        return None

    shown = [(title_of(win), win) for win in app if win is not None and title_of(win)]
    windows = dict(shown)
    for title in (LOGIN, MAIN, BROWSER, SEARCH, VIEWER):
        if title not in windows:
            fail("window %r not found (windows: %s)" % (title, [w.name for w in app]))
    if failures:
        return 1

    containers = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TOOL_BAR,
                  pyatspi.ROLE_SCROLL_PANE, pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_VIEWPORT}
    interactive_roles = {
        pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
        pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
        pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_MENU,
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SLIDER,
        pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK}

    def actions(acc):
        try:
            action = acc.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def walk(acc, path):
        yield acc, path
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield from walk(child, path + "/" + (child.name or child.getRoleName()))

    def interactive(acc):
        states = acc.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return False
        role = acc.getRole()
        if role in containers:
            return False
        return role in interactive_roles or states.contains(pyatspi.STATE_FOCUSABLE) or bool(
            [a for a in actions(acc) if a.lower() not in ("setfocus", "set focus")])

    checked = 0
    for title, win in shown:
        for acc, path in walk(win, title):
            if acc.getRole() == pyatspi.ROLE_TABLE_CELL:
                continue  # cells are read with their table below
            if not interactive(acc):
                continue
            checked += 1
            if os.environ.get("VELMORA_A11Y_VERBOSE"):
                print("  %s: %s %r" % (path, acc.getRoleName(), acc.name))
            if acc.getRole() in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
                fail("%s has no role" % path)
            if not acc.name.strip():
                fail("%s (%s) has no name" % (path, acc.getRoleName()))
    print("checked %d interactive objects" % checked)

    def by_name(win, name, role=None):
        for acc, _ in walk(win, ""):
            if acc.name == name and (role is None or acc.getRole() == role):
                return acc
        return None

    def text_of(acc):
        text = acc.queryText()
        return text.getText(0, text.characterCount)

    # The pictures: buttons with a press action, in each window that has them.
    for title, names in ((VIEWER, ("Εκτύπωση", "Αποστολή με email")), (SEARCH, ("Εκτύπωση",)),
                         (BROWSER, ())):
        for name in names:
            acc = by_name(windows[title], name)
            if acc is None:
                fail("%s: picture %r not found" % (title, name))
                continue
            if acc.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                fail("%s: %r is a %s, not a push button" % (title, name, acc.getRoleName()))
            if "Press" not in actions(acc) and "press" not in [a.lower() for a in actions(acc)]:
                fail("%s: %r has no press action (%s)" % (title, name, actions(acc)))
            if not acc.getState().contains(pyatspi.STATE_FOCUSABLE):
                fail("%s: %r cannot take the focus" % (title, name))

    # The main window's cover: a picture named after the window, and on its book the press that opens the
    # categories (the toolbar and the menu have commands of the same name, so it is looked for inside the
    # picture).
    main_window = windows[MAIN]
    cover = None
    for acc, _ in walk(main_window, ""):
        if acc.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_LABEL, pyatspi.ROLE_ICON) and \
                acc.name.startswith(MAIN):
            cover = acc
            break
    if cover is None:
        fail("main window: the cover picture has no name")
    else:
        book = None
        for acc, _ in walk(cover, ""):
            if acc is not cover and acc.name == "Κατηγορίες ανεκδότων":
                book = acc
        if book is None:
            fail("main window: the cover has no command 'Κατηγορίες ανεκδότων'")
        else:
            if book.getRole() != pyatspi.ROLE_PUSH_BUTTON:
                fail("main window: the cover's command is a %s, not a push button" % book.getRoleName())
            if "press" not in [a.lower() for a in actions(book)]:
                fail("main window: the cover's command has no press action (%s)" % actions(book))
            if not book.getState().contains(pyatspi.STATE_FOCUSABLE):
                fail("main window: the cover's command cannot take the focus")

    # The sound picture says what a press does, and a press through the bus does it.
    viewer = windows[VIEWER]
    sound = by_name(viewer, "Διακοπή ακρόασης")
    if sound is None:
        fail("viewer: the playing sound picture is not named 'Διακοπή ακρόασης'")
    else:
        action = sound.queryAction()
        press = [i for i in range(action.nActions) if action.getName(i).lower() == "press"]
        if not press:
            fail("viewer: the sound picture has no press action")
        else:
            action.doAction(press[0])
            for _ in range(50):
                if sound.name == "Ακρόαση ανεκδότου":
                    break
                time.sleep(0.1)
            if sound.name != "Ακρόαση ανεκδότου":
                fail("viewer: after a press the sound picture is named %r" % sound.name)

    # The grid: header texts and the cells of its rows.
    for title in (BROWSER, SEARCH):
        grid = by_name(windows[title], "Λίστα ανεκδότων", pyatspi.ROLE_TABLE)
        if grid is None:
            fail("%s: grid not found as a named table" % title)
            continue
        table = grid.queryTable()
        headers = [table.getColumnHeader(c).name if table.getColumnHeader(c) else ""
                   for c in range(table.nColumns)]
        if headers != ["Τίτλος", "Κατηγορία"]:
            fail("%s: grid headers are %r" % (title, headers))
        cell = table.getAccessibleAt(0, 0)
        if cell is None or not cell.name:
            fail("%s: the first row's title cell has no text" % title)

    # The main window's menus, opened through the bus: every entry has a name.
    for menu_title, entries in (("Αρχείο", ["Κατηγορίες ανεκδότων", "Σύνθετη αναζήτηση με λέξεις κλειδιά",
                                             "Ήχος", "Έξοδος"]),
                                ("Περί", ["Βοήθεια", "Συντελεστές"])):
        menu = by_name(windows[MAIN], menu_title)
        if menu is None:
            fail("main window: menu %r not found" % menu_title)
            continue
        names = []
        # The entry of the menu bar holds the popup menu, which holds the entries.
        popup = menu
        if menu.childCount == 1 and menu.getChildAtIndex(0).getRole() in (pyatspi.ROLE_MENU,
                                                                             pyatspi.ROLE_POPUP_MENU):
            popup = menu.getChildAtIndex(0)
        for i in range(popup.childCount):
            item = popup.getChildAtIndex(i)
            if item is not None and item.getRole() != pyatspi.ROLE_SEPARATOR:
                names.append(item.name)
                if not actions(item):
                    fail("main window: menu entry %r cannot be pressed" % item.name)
        if names != entries:
            fail("main window: menu %r holds %r" % (menu_title, names))

    # The viewer's commands from the bus: ">" ("Επόμενο ανέκδοτο") steps to the next joke of the listing.
    title_box = by_name(viewer, "Τίτλος", pyatspi.ROLE_TEXT)
    next_button = by_name(viewer, "Επόμενο ανέκδοτο", pyatspi.ROLE_PUSH_BUTTON)
    if title_box is None or next_button is None:
        fail("viewer: title box or 'Επόμενο ανέκδοτο' not found")
    else:
        before = text_of(title_box)
        next_button.queryAction().doAction(0)
        for _ in range(50):
            if text_of(title_box) != before:
                break
            time.sleep(0.1)
        if text_of(title_box) == before:
            fail("viewer: '>' pressed through the bus did not step (title %r)" % before)

    # The viewer's keys, typed through the accessibility stack's own keyboard: Alt+Left is "<".
    back = by_name(viewer, "Επιστροφή", pyatspi.ROLE_PUSH_BUTTON)
    if title_box is not None and back is not None:
        back.queryComponent().grabFocus()
        for _ in range(50):
            if back.getState().contains(pyatspi.STATE_FOCUSED):
                break
            time.sleep(0.1)
        if not back.getState().contains(pyatspi.STATE_FOCUSED):
            fail("viewer: 'Επιστροφή' did not take the focus")
        else:
            before = text_of(title_box)
            for code, kind in ((ALT_L, pyatspi.KEY_PRESS), (LEFT, pyatspi.KEY_PRESSRELEASE),
                               (ALT_L, pyatspi.KEY_RELEASE)):
                pyatspi.Registry.generateKeyboardEvent(code, None, kind)
            for _ in range(50):
                if text_of(title_box) != before:
                    break
                time.sleep(0.1)
            if text_of(title_box) == before:
                fail("viewer: Alt+Left did not step back (title %r)" % before)
            # A step puts the focus in the joke's text, where Page Down scrolls; from the button it steps.
            joke_text = [acc for acc, _ in walk(viewer, "") if acc.getRole() == pyatspi.ROLE_TEXT
                         and acc.name.split(":")[0] == "Ανέκδοτο"]
            if not joke_text or not joke_text[0].getState().contains(pyatspi.STATE_FOCUSED):
                fail("viewer: after Alt+Left the focus is not in the joke's text")
            back.queryComponent().grabFocus()
            for _ in range(50):
                if back.getState().contains(pyatspi.STATE_FOCUSED):
                    break
                time.sleep(0.1)
            before = text_of(title_box)
            pyatspi.Registry.generateKeyboardEvent(PAGE_DOWN, None, pyatspi.KEY_PRESSRELEASE)
            for _ in range(50):
                if text_of(title_box) != before:
                    break
                time.sleep(0.1)
            if text_of(title_box) == before:
                fail("viewer: Page Down did not step on (title %r)" % before)

    # Named "Ανέκδοτο", or while the reader is in it after the joke came, "Ανέκδοτο: " and the joke.
    joke = None
    for acc, _ in walk(viewer, ""):
        if acc.getRole() == pyatspi.ROLE_TEXT and acc.name.split(":")[0] == "Ανέκδοτο":
            joke = acc
    if joke is None:
        fail("viewer: the joke text is not a text object named 'Ανέκδοτο'")
    else:
        states = joke.getState()
        if states.contains(pyatspi.STATE_EDITABLE):
            fail("viewer: the joke text is editable")
        if not text_of(joke):
            fail("viewer: the joke text reads empty")
        # Its text is Greek to a screen reader choosing a voice.
        attributes = dict(a.split(":", 1) for a in joke.queryText().getAttributeRun(0)[0] if ":" in a)
        if attributes.get("language") != "el":
            fail("viewer: the joke text's language is %r" % attributes.get("language"))

    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--client":
        sys.exit(client())
    if len(sys.argv) != 2:
        print("usage: atspi_tree.py WINDOWS_PROGRAM")
        sys.exit(2)
    sys.exit(run(sys.argv[1]))
