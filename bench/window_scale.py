#!/usr/bin/python3
"""The window program with numbers of millions of digits, driven on an X server
as a user drives it (keys through xdotool, the clipboard through xclip) and
timed from outside until the window shows the result, read through the
accessibility bus. Run by bench/window_scale.sh, which starts the X server,
the window manager and the buses.

Reports: a paste of 10^7 digits until the number box holds them; one
keystroke at 10^6 digits (median of several); Enter with divisor 2 and with
2147483647 on 10^7 digits until the verdict shows and the listing answers;
the peak memory with a listing of 10^7 lines, against the number's size; then
a paste of 10^8 digits, Enter with divisor 2 (10^8 lines) and the peak
memory of the whole run, against 3 bytes a digit and 100 MiB.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import pyatspi

program = sys.argv[1]
digits_7 = int(os.environ.get("DIGITS", 10_000_000))
digits_8 = int(os.environ.get("BIG_DIGITS", 100_000_000))  # 0 leaves them out


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", text], check=True)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == os.path.basename(program):
                return app
        time.sleep(0.1)
    sys.exit("the program did not appear on the accessibility bus")


def find(node, role, name=None):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or (name(child.name) if callable(name) else child.name == name)):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def wait_until(condition, limit=120):
    start = time.perf_counter()
    while not condition():
        if time.perf_counter() - start > limit:
            sys.exit("timed out")
        time.sleep(0.002)
    return time.perf_counter() - start


def to_clipboard(text_file):
    # xclip serves the clipboard from the background until another owner comes.
    subprocess.run(["xclip", "-selection", "clipboard", "-i", text_file], check=True)


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    scratch = tempfile.mkdtemp()
    numbers = {"n6": digits_7 // 10, "n7": digits_7, "n8": digits_8}
    pattern = b"3141592653589793238462643383279502884197169399375105820974944592"
    for name, count in numbers.items():
        with open(os.path.join(scratch, name), "wb") as out:
            out.write((pattern * (count // len(pattern) + 1))[:count])
    number_6, number_7, number_8 = (os.path.join(scratch, name) for name in numbers)

    window = subprocess.Popen([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        app = application()
        number = find(app, "text", "Inserire un numero:").queryText()
        result = lambda: find(app, "label", None)
        time.sleep(1)

        # One keystroke with 10^6 digits in the box.
        to_clipboard(number_6)
        key("ctrl+v")
        wait_until(lambda: number.characterCount == digits_7 // 10)
        strokes = []
        for i in range(7):
            before = number.characterCount
            start = time.perf_counter()
            key("7")
            wait_until(lambda: number.characterCount == before + 1)
            strokes.append(time.perf_counter() - start)

        def paste_over(text_file, count):
            """A paste over the selected box, until the box holds it."""
            key("ctrl+a")
            to_clipboard(text_file)
            start = time.perf_counter()
            key("ctrl+v")
            wait_until(lambda: number.characterCount == count)
            return time.perf_counter() - start

        paste = paste_over(number_7, digits_7)

        def run(divisor):
            key("Tab")
            typed(divisor)
            # The result label is read with its group's title and the sentence.
            verdict = lambda name: name.startswith(("E' Divisibile? SI", "E' Divisibile? NO"))
            label = lambda: [find(app, "label", verdict)]
            start = time.perf_counter()
            key("Return")
            wait_until(lambda: any(label()))
            # The listing answers: its text and its last line's place on screen.
            listing = find(app, "text", "Congruenze:").queryText()
            count = listing.characterCount
            shown = time.perf_counter() - start
            key("shift+Tab")  # back to the number box
            return shown, count

        two, _ = run("2")
        two_peak = peak_kb(window.pid)
        large, _ = run("2147483647")

        if digits_8:
            paste_8 = paste_over(number_8, digits_8)
            two_8, _ = run("2")
            peak_8 = peak_kb(window.pid)

        def met(ok):
            return "met" if ok else "MISSED"

        stroke = statistics.median(strokes)
        print(f"paste of {digits_7} digits until the box holds them:      {paste:6.3f} s  (target 1 s: {met(paste <= 1)})")
        print(f"one keystroke with {digits_7 // 10} digits, median of 7:          {stroke * 1000:6.1f} ms "
              f"(target 50 ms: {met(stroke <= 0.05)})")
        print(f"Enter, divisor 2, {digits_7} digits, verdict and listing:   {two:6.3f} s  (target 0.5 s: {met(two <= 0.5)})")
        print(f"Enter, divisor 2147483647, verdict and listing:          {large:6.3f} s  "
              f"(target 0.5 s: {met(large <= 0.5)})")
        number_kb = digits_7 // 1024
        target_7 = 4 * number_kb + 100 * 1024
        print(f"peak memory with the {digits_7}-line listing: {two_peak} KB, "
              f"{two_peak / number_kb:.1f} times the number's {number_kb} KB "
              f"(target {target_7} KB: 4 times the number and 100 MiB: {met(two_peak <= target_7)})")
        if digits_8:
            print(f"paste of {digits_8} digits until the box holds them:     {paste_8:6.3f} s")
            print(f"Enter, divisor 2, {digits_8} digits, verdict and listing:  {two_8:6.3f} s  "
                  f"(target 0.5 s: {met(two_8 <= 0.5)})")
            target_kb = (3 * digits_8 + 100 * 2**20) // 1024
            print(f"peak memory of the whole run: {peak_8} KB, {peak_8 * 1024 / digits_8:.2f} bytes a digit "
                  f"(target {target_kb} KB: 3 bytes a digit and 100 MiB: {met(peak_8 <= target_kb)})")
    finally:
        window.kill()
        window.wait()
        for name in numbers:
            os.remove(os.path.join(scratch, name))
        os.rmdir(scratch)


main()
