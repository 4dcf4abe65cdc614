#!/usr/bin/python3
"""Orca, the screen reader, beside the real program, which is driven from the
keyboard as a blind user drives it. What Orca speaks goes through
speech-dispatcher to a module that writes each utterance as a line of a file
instead of to a sound card.

Every step waits for the state it needs before its key, and for what it must
hear after it: the program's controls through the accessibility bus
(accessible.py), Orca's speech and its own log. Nothing waits for a time, so a
busy machine makes the test slower, never wrong; the bounds are only there to
end a test that would never pass.

  orca.py PROGRAM   (on an X server of its own, under dbus-run-session, in a process namespace of
                     its own: tests/own_processes.sh; LC_ALL=C.UTF-8)
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessible  # noqa: E402  (beside this file)
import pyatspi  # noqa: E402

# How long a step may wait for what it needs. A quiet machine takes a second
# or two; one whose every core is busy, many times that.
PATIENCE = 90
# Orca has said all it will of a key once it has said nothing for this long
# (seconds) after what the step waits for.
QUIET = 1.5

failures = 0

# The processes the test cannot go on without (name, process, its output's
# file): a wait that finds one ended fails at once, with its status and the
# end of its output, rather than waiting out its bound.
vital = []


class Ended(Exception):
    pass


def fail(message):
    global failures
    failures += 1
    print(f"FAIL: {message}", flush=True)


def ok(message):
    print(f"ok: {message}", flush=True)


def until(condition, seconds=PATIENCE):
    """Whether condition() came true within the bound, asked every tenth of a second."""
    end = time.monotonic() + seconds
    while True:
        if condition():
            return True
        for name, process, output in vital:
            if process.poll() is not None:
                tail = "".join(f"    | {line}\n" for line in lines_of(output)[-20:]) if output else ""
                raise Ended(f"{name} ended with status {process.returncode}" + (f"; the end of its output:\n{tail}" if tail else ""))
        if time.monotonic() > end:
            return False
        time.sleep(0.1)


def lines_of(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read().splitlines()
    except FileNotFoundError:
        return []


class Orca:
    """What Orca has said (the writing module's file) and logged, step by step."""

    def __init__(self, work):
        self.spoken = os.path.join(work, "spoken")
        self.log = os.path.join(work, "orca.log")
        open(self.spoken, "w").close()
        self.name = ""
        self.mark = self.log_mark = 0
        self.started = time.monotonic()

    def step(self, name):
        """What is spoken from here on belongs to this step."""
        self.name = name
        self.mark = len(lines_of(self.spoken))
        self.log_mark = len(lines_of(self.log))
        print(f"== {name} (at {time.monotonic() - self.started:.1f} s)", flush=True)

    def said(self):
        return lines_of(self.spoken)[self.mark:]

    def logged(self):
        return lines_of(self.log)[self.log_mark:]

    def heard(self, pattern):
        return any(re.search(pattern, line) for line in self.said())

    def show(self):
        for line in self.said():
            print(f"    | {line}")

    def hear(self, pattern, seconds=PATIENCE):
        """An utterance of this step matches the regular expression."""
        if until(lambda: self.heard(pattern), seconds):
            ok(f"heard /{pattern}/")
            return True
        fail(f"{self.name}: nothing matched /{pattern}/; Orca said:")
        self.show()
        return False

    def hear_in_log(self, pattern):
        """Orca's debug log of this step has a line that matches."""
        if until(lambda: any(re.search(pattern, line) for line in self.logged())):
            ok(f"Orca's log has /{pattern}/")
            return True
        fail(f"{self.name}: nothing in Orca's log matched /{pattern}/; what it gave to speech:")
        for line in self.logged():
            if "SPEECH OUTPUT" in line:
                print(f"    | {line}")
        return False

    def settle(self):
        """Waits until Orca has spoken and logged nothing new for a while."""
        last = None
        quiet_since = time.monotonic()

        def quiet():
            nonlocal last, quiet_since
            now = (len(lines_of(self.spoken)), len(lines_of(self.log)))
            if now != last:
                last, quiet_since = now, time.monotonic()
            return time.monotonic() - quiet_since >= QUIET

        until(quiet)

    def heard_once(self, pattern):
        """Once Orca has said all it will, exactly one utterance of this step matches."""
        if not self.hear(pattern):
            return
        self.settle()
        count = sum(1 for line in self.said() if re.search(pattern, line))
        if count == 1:
            ok(f"heard /{pattern}/ once")
        else:
            fail(f"{self.name}: /{pattern}/ heard {count} times; Orca said:")
            self.show()

    def never(self, pattern):
        """No utterance of this step matches (asked once the step has settled)."""
        if self.heard(pattern):
            fail(f"{self.name}: heard /{pattern}/; Orca said:")
            self.show()
        else:
            ok(f"never heard /{pattern}/")


class Program:
    """The program's controls as the accessibility bus shows them."""

    def __init__(self, name):
        self.name = name
        self.app = None

    def found(self):
        self.app = accessible.find_application(self.name)
        return self.app is not None

    def nodes(self):
        try:
            return list(accessible.descendants(self.app))
        except Exception:  # an object that went away while it was read
            return []

    def has(self, role, name, state=None):
        """Whether an object of that role and name is there, with that state if one is given."""
        for node in self.nodes():
            try:
                if accessible.role_of(node) != role or node.name != name:
                    continue
                if state is None or node.getState().contains(state):
                    return True
            except Exception:
                continue
        return False

    def text(self, role, name):
        for node in self.nodes():
            try:
                if accessible.role_of(node) == role and node.name == name:
                    return accessible.text_of(node)
            except Exception:
                continue
        return None

    def divisor(self):
        """The divisor box's text, read from its field."""
        return self.text("text", "Divisibie per:")

    def wait_focus(self, role, name):
        """The control of that role and name has the keyboard focus."""
        if until(lambda: self.has(role, name, pyatspi.STATE_FOCUSED)):
            return True
        fail(f"the focus never came to the {role} {name!r}")
        return False



def visible_windows():
    """The X windows on screen (a pop-up menu is one, and the bus does not list it)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], capture_output=True, text=True)
    return set(out.stdout.split())


def key(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=True)


def start_speech(work):
    """speech-dispatcher with the writing module, on a socket of its own."""
    spoken = os.path.join(work, "spoken")
    os.makedirs(os.path.join(work, "conf", "modules"))
    socket = os.path.join(work, "speechd.sock")
    with open(os.path.join(work, "conf", "speechd.conf"), "w") as conf:
        conf.write(f'CommunicationMethod "unix_socket"\nSocketPath "{socket}"\nTimeout 0\nLogDir "{work}"\n'
                   'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                   'AddModule "file" "sd_generic" "file.conf"\nDefaultModule file\n')
    # The module hands each text to the shell quoted; UTF-8 for every
    # language the screen reader may ask for.
    with open(os.path.join(work, "conf", "modules", "file.conf"), "w") as conf:
        conf.write(f"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> '{spoken}'\"\n")
        for language in ("c", "en", "it"):
            conf.write(f'GenericLanguage "{language}" "{language}" "utf-8"\n')
        conf.write('AddVoice "en" "MALE1" "file"\nDefaultVoice "file"\n')
    os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
    # Its own pid file too: one that runs already elsewhere is no reason to end.
    out = open(os.path.join(work, "speechd.out"), "w")
    daemon = subprocess.Popen(["speech-dispatcher", "-s", "-C", os.path.join(work, "conf"),
                               "-P", os.path.join(work, "speechd.pid")], stdout=out, stderr=subprocess.STDOUT)
    if not until(lambda: os.path.exists(socket)):
        fail("speech-dispatcher did not start")
        print(open(os.path.join(work, "speechd.out")).read())
        return daemon, False
    return daemon, True


def orca_version():
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"\d+", out)
    return int(found.group()) if found else 0


def run(program, work, started):
    orca = Orca(work)
    daemon, ready = start_speech(work)
    started.append(daemon)
    if not ready:
        return
    # Orca 48 (Debian 13) handles each key after the program has had it, so
    # the key that opens a box cuts what Orca says of the box short (a fault
    # of that pairing still open): there the boxes are asserted by their
    # buttons only.
    cutting_orca = orca_version() >= 48

    orca.step("Orca starts")
    # Orca of its own, on a bus of its own, never --replace: that ends every
    # process named orca its user runs (the test runs in a process namespace
    # of its own besides, tests/own_processes.sh).
    orca_out = os.path.join(work, "orca.out")
    orca_process = subprocess.Popen(["orca", "-u", os.path.join(work, "orca"), "--debug-file", orca.log],
                                    stdout=open(orca_out, "w"), stderr=subprocess.STDOUT)
    started.append(orca_process)
    vital.append(("Orca", orca_process, orca_out))
    if not orca.hear("^Screen reader on"):
        print("\n".join(lines_of(orca_out)[-20:]))
        return
    orca.settle()

    orca.step("start-up: the window and its number box")
    # While Orca listens to keys, Qt's bridge holds a copy of each key event
    # until Orca answers, and drops without freeing the copies whose widget
    # has closed meanwhile (a message box closed by that key): Qt's leak, not
    # ours. Built with the sanitizers, this run leaves leaks to the runs
    # without Orca and still stops at any other error.
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    app = subprocess.Popen([program], env=environment)
    started.append(app)
    vital.append(("The program", app, None))  # what it says goes to the test's own output
    window = Program(os.path.basename(program))
    if not until(window.found):
        fail("the program never came on the accessibility bus")
        return
    if not window.wait_focus("text", "Inserire un numero:"):
        return
    orca.hear("^Fattorità frame")
    orca.hear("^Inserire un numero: text")
    orca.settle()

    orca.step("typing 1001: each digit")
    # Newer Orca hands a typed key to speech-dispatcher as a character, which
    # the writing module does not write: the key echo is read from Orca's log.
    typed("1001")
    orca.hear_in_log("SPEECH OUTPUT: '0 ?'")
    orca.hear_in_log("SPEECH OUTPUT: '1 ?'")
    until(lambda: window.text("text", "Inserire un numero:") == "1001")
    orca.settle()

    # Orca 43 reads the value as an utterance of its own, Orca 48 at the end
    # of the box's.
    orca.step("Tab: the divisor box by its label, its value once")
    key("Tab")
    orca.hear("^Divisibie per: editable combo box")
    orca.heard_once(r"(^|,? )2\.?$")
    orca.never("selected")

    orca.step("where am I (keypad Enter): the divisor's field by the box's label")
    key("KP_Enter")
    orca.hear("Divisibie per:")
    orca.settle()

    orca.step("Tab, Shift+Tab: away from the divisor and back, nothing unselected")
    key("Tab")
    orca.hear("^Esegui (push )?button")
    orca.settle()
    key("shift+Tab")
    orca.hear("^Divisibie per: editable combo box")
    orca.heard_once(r"(^|,? )2\.?$")
    orca.never("selected")

    orca.step("7, Enter: the verdict and its sentence, once")
    typed("7")
    until(lambda: window.divisor() == "7")
    orca.settle()
    key("Return")
    # A notification (Qt 6.4) is read as its name and description, an
    # announcement (Qt 6.8) as one text.
    orca.hear(r"^(notification )?SI(\.?$|, )")
    orca.hear(r"(^|, )1001 è divisibile per 7\.?$")
    orca.heard_once("1001 è divisibile per 7")

    orca.step("flat review (keypad 9, line by line): the result with its title")
    for _ in range(12):
        key("KP_Prior")
        orca.settle()
        if orca.heard(r"^E' Divisibile\? SI"):
            break
    orca.hear(r"^E' Divisibile\? SI, 1001 è divisibile per 7\.?$")
    orca.settle()

    orca.step("Shift+Tab: back to the number, read whole")
    key("shift+Tab")
    orca.hear("^Inserire un numero: text")
    orca.hear(r"^1001( selected)?\.?$")
    orca.heard_once(r"^1001( selected)?\.?$")
    orca.never(r"^100( selected)?\.?$")

    orca.step("Shift+Tab: the listing and its first line")
    key("shift+Tab")
    orca.hear("^Congruenze: read only text")
    orca.hear(r"^10\^0 = 1 \(mod 7\)\.?$")
    orca.settle()

    orca.step("Down: the listing's next line")
    key("Down")
    orca.hear(r"^10\^1 = 3 \(mod 7\)\.?$")
    orca.settle()

    orca.step("Down: and the next")
    key("Down")
    orca.hear(r"^10\^2 = 2 \(mod 7\)\.?$")
    orca.settle()

    orca.step("Tab, Tab, an x typed, Enter: the Error box and its message")
    key("Tab")
    window.wait_focus("text", "Inserire un numero:")
    key("Tab")
    window.wait_focus("combo box", "Divisibie per:")
    key("End")
    typed("x")
    # At a user's pace: the x is in the box before Enter.
    until(lambda: window.divisor() == "7x")
    orca.settle()
    key("Return")
    if cutting_orca:
        orca.hear("^OK (push )?button")
    else:
        orca.hear("Error")
        orca.hear("Inserire un numero primo positivo!")
    window.wait_focus("push button", "OK")
    orca.settle()

    orca.step("Enter: the box closes, back to the divisor")
    key("Return")
    orca.hear("^Divisibie per: editable combo box")
    window.wait_focus("combo box", "Divisibie per:")
    orca.settle()

    # Orca 48 says nothing of a box opened from a menu by a key (the cutting
    # above), so there the About box is left to the unit tests.
    if not cutting_orca:
        orca.step("Shift+Tab, Menu, Down: the pop-up menu's first command")
        key("shift+Tab")
        orca.hear("^Inserire un numero: text")
        window.wait_focus("text", "Inserire un numero:")
        orca.settle()
        before = visible_windows()
        key("Menu")
        # The menu takes the keys once it shows.
        if not until(lambda: visible_windows() - before):
            fail("the pop-up menu did not show")
        orca.settle()
        key("Down")
        orca.hear(r"^Esegui\.?$")
        orca.settle()

        orca.step("a: the About box read whole")
        key("a")
        orca.hear(r"^About dialog Fattorità, Versione 1\.0, Anno 1996/97, Scritto dagli autori di Fattorità\.?$")
        window.wait_focus("push button", "OK")
        orca.settle()

        orca.step("Enter: the About box closes, back to the number")
        key("Return")
        orca.hear("^Inserire un numero: text")
        window.wait_focus("text", "Inserire un numero:")
        orca.settle()
    else:
        print("(the About box: not asked of this Orca)")

    orca.step("Alt+U: the Confirm box and its question")
    key("alt+u")
    if cutting_orca:
        orca.hear("^Yes (push )?button")
    else:
        orca.hear(r"Vuoi veramente uscire\?")
    window.wait_focus("push button", "Yes")
    orca.settle()

    orca.step("Yes: the program ends")
    vital.remove(("The program", app, None))
    key("y")
    try:
        status = app.wait(PATIENCE)
    except subprocess.TimeoutExpired:
        status = None
    if status == 0:
        ok("ended with 0")
    else:
        fail(f"the program did not end with 0 ({'still running' if status is None else status})")


def main(argv):
    program = os.path.abspath(argv[1])
    started = []
    with tempfile.TemporaryDirectory() as work:
        try:
            run(program, work, started)
        except Ended as ended:
            fail(str(ended))
        finally:
            vital.clear()  # now ended on purpose
            for process in reversed(started):
                process.terminate()
            # Orca may take a while to end, or not end at all: five seconds,
            # then for good.
            until(lambda: all(process.poll() is not None for process in started), 5)
            for process in started:
                if process.poll() is None:
                    process.kill()
                    process.wait()
    if failures == 0:
        print("all Orca checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
