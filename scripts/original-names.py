#!/usr/bin/python3
"""Lists the content's own names that still serve as C++ identifiers.

Usage: scripts/original-names.py [ROOT]

Content binds to the strings the registrations give (registerType<T>("name"),
.field("name", &T::member), .op / .routine("name", &T::method)); C++ has its
own plain words for them. Two kinds of line come out:

  same   game/x.cpp:12  field "mpbar" is also the C++ name T::mpbar
  used   tests/y.cpp:40 "setpo" (now T::spawnAnchorObject) as an identifier

"same" is a registration whose C++ name is its string, unless every word of
the string (split at capitals, digits and underscores) is in PLAIN below.
"used" is a registered string that has a plain C++ name elsewhere, seen as an
identifier outside string literals and comments in game/, app/, tools/ or
tests/ outside tests/engine (a leftover the compiler accepts because some other thing has that
name). The exit status is 1 when anything is listed.
"""
import os, re, sys

DIRS = ("game", "app", "tools", "tests")
EXT = (".cpp", ".h")

# Words a newcomer reads without a glossary. A string made only of these is a
# plain C++ name as it is.
PLAIN = set("""
achievement achievements ad adverts all anchor app ask back ball bar board boom
bounce burst button camera change clear close closes copy count countdown curve
cut date dates destroy done down duration effect empty end energy exit fade
fill fly full fullscreen game games gap gift go heart high hint image in item
items label labels leaderboard left lift link lit locked locks motion move no
off on open other panel pass pause picture pictures play pool prefix quit rate
rearm resume right ring row rows run runs scale screen screens seconds self set
share show sky sleigh smooth snowball speed stage stages state states step stop
store subject switch tapped taps target text texts then tint title to top touch
trail tree turn unit unlit unlocked unreadable up use value volume watch yes
zombie jump rewarded line fx ui skier manager leave confirm notice services
settings reset progress pooler object number others prefab sound sprite seat
gear load awake logo time count start check point score particle trees kind
card snow trap save box rock ids chime toast clip give y font size music bed period
wind duck attack hold release hide under panels setting shockwave
""".split())

REG = re.compile(r'registerType<\s*([A-Za-z_][\w:]*)\s*>\(\s*"([^"]+)"\s*\)'
                 r'|\.(field|op|routine)\(\s*"([^"]+)"\s*,\s*&([A-Za-z_][\w:]*)')
TOKEN = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")


def strip_cpp(text):
    """The code with string/char literals and comments blanked (lines kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == '"' and i > 0 and text[i - 1] == "R":
            m = re.compile(r'"([^()\\ ]{0,16})\(').match(text, i)
            end = text.find(")" + m.group(1) + '"', m.end()) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(" " + "\n" * text.count("\n", i, j))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" ")
            i = min(j + 1, n)
        else:
            out.append(c)
            i += 1
    return "".join(out)


def words(name):
    parts = re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)
    return [p.lower() for p in parts]


def plain(name):
    return all(w in PLAIN or w.isdigit() for w in words(name))


def sources(root):
    for top in DIRS:
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for f in sorted(files):
                if f.endswith(EXT):
                    yield os.path.join(dirpath, f)


def main(root):
    regs = []  # (path, line, kind, string, cxx name)
    texts = {}
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        texts[path] = text
        if not os.path.relpath(path, root).startswith("game" + os.sep):
            continue  # the tests' own probes register names of their own
        for m in REG.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            if m.group(1):
                regs.append((path, line, "type", m.group(2), m.group(1)))
            else:
                regs.append((path, line, m.group(3), m.group(4), m.group(5)))
    found = 0
    renamed = {}
    for path, line, kind, string, cxx in regs:
        last = cxx.split("::")[-1]
        if last == "T" or kind == "type" and "::" in cxx:
            continue
        if last == string:
            if not plain(string):
                print(f"same  {os.path.relpath(path, root)}:{line}  {kind} \"{string}\" is also the C++ name {cxx}")
                found += 1
        else:
            renamed.setdefault(string, cxx)
    # a string that is also some plain C++ name elsewhere is not a leftover
    plain_elsewhere = {r[4].split("::")[-1] for r in regs}
    for path, text in texts.items():
        if os.path.relpath(path, root).startswith(os.path.join("tests", "engine")):
            continue  # the engine's own tests name no game object
        code = strip_cpp(text)
        for n, row in enumerate(code.split("\n"), 1):
            for t in TOKEN.findall(row):
                if t in renamed and t not in plain_elsewhere and not plain(t):
                    print(f"used  {os.path.relpath(path, root)}:{n}  \"{t}\" (now {renamed[t]}) as an identifier")
                    found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
