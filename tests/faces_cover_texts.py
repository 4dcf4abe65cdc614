#!/usr/bin/python3
"""Every character of every text the program can show is in the page's faces.

The page carries the Liberation faces subset to the characters of
platform/faces_characters.txt. Every character of the program's texts (the
string and character literals of the windows', the layer's, the controls'
and the evaluation's sources, and the texts of its forms) must be among
those characters, and, where faces are given, in each face.

  faces_cover_texts.py ROOT CHARACTERS_FILE [FACE.ttf...]
"""

import glob
import os
import re
import sys

SOURCES = ("app", "ui", "platform", "widgets", "evaluation")


def ranges_of(path):
    """The code points a characters file names (U+XXXX or U+XXXX-YYYY, # comments)."""
    points = set()
    with open(path, encoding="utf-8") as file:
        for line in file:
            for item in re.findall(r"U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?", line.split("#")[0]):
                first = int(item[0], 16)
                points.update(range(first, int(item[1] or item[0], 16) + 1))
    return points


def decoded(literal):
    """A C++ literal's characters, its escapes read."""
    def escape(match):
        text = match.group(1)
        if text[0] in "uU":
            return chr(int(text[1:], 16))
        if text[0] == "x":
            return chr(int(text[1:], 16))
        return {"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(text, text)
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,2}|.)", escape, literal)


def texts(root):
    """(file, text) for every literal and form text of the program."""
    for folder in SOURCES:
        for path in sorted(glob.glob(os.path.join(root, folder, "*"))):
            if not path.endswith((".cpp", ".h", ".ui")):
                continue
            with open(path, encoding="utf-8") as file:
                source = file.read()
            if path.endswith(".ui"):
                for match in re.finditer(r"<string[^>]*>([^<]*)</string>", source):
                    yield path, match.group(1).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">") \
                        .replace("&quot;", '"').replace("&apos;", "'")
            else:
                source = re.sub(r"//[^\n]*|/\*.*?\*/", "", source, flags=re.S)
                for match in re.finditer(r'"((?:[^"\\\n]|\\.)*)"|\'((?:[^\'\\\n]|\\.)+)\'', source):
                    yield path, decoded(match.group(1) if match.group(1) is not None else match.group(2))


def main(argv):
    root, characters = argv[1], argv[2]
    allowed = ranges_of(os.path.join(root, characters))
    faces = []
    if len(argv) > 3:
        from fontTools.ttLib import TTFont  # only where faces are checked
        faces = [(path, set(TTFont(path).getBestCmap())) for path in argv[3:]]
    missing = 0
    count = 0
    for path, text in texts(root):
        for character in text:
            if not character.isprintable():
                continue  # a line break, a tab: not drawn
            count += 1
            where = os.path.relpath(path, root)
            if ord(character) not in allowed:
                print(f"{where}: {character!r} (U+{ord(character):04X}) is not among {characters}'s characters")
                missing += 1
            for face, cmap in faces:
                if ord(character) not in cmap:
                    print(f"{where}: {character!r} (U+{ord(character):04X}) is not in {os.path.basename(face)}")
                    missing += 1
    if missing:
        return 1
    print(f"{count} characters of the program's texts, all in the faces' characters"
          + (f" and in {len(faces)} faces" if faces else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
