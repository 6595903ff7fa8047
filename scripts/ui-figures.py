#!/usr/bin/env python3
"""Figures on how the screens are tied to the code, for review notes:

  widget-name look-ups left in C++   calls that find a widget by its name (Find, Require, Get<T>,
                                     FindIn, FindDeep, and the binders' own wrappers) in src/
                                     outside the UI engine
  lines of binder code               the content files that tie screen files to components
  lines of each screen file          assets/ui/*.json
  members of MenuManager             declarations in its class (data and functions), and how
                                     many of them are raw widget pointers
  functions over 80 lines            every function body in src/ longer than 80 lines

Usage: scripts/ui-figures.py [--long] [--root DIR]   (--long lists the long functions; --root
counts another checkout, e.g. one made by `git worktree add /tmp/before REV`)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[sys.argv.index("--root") + 1] if "--root" in sys.argv else
                    pathlib.Path(__file__).resolve().parent.parent).resolve()
SRC = ROOT / "src"

# A call that names a widget: the engine's finders, and the wrappers binders wrap them in
# (text("SpeedText"), b.Obj("AbsMark"), hud.Find("GasPedal"), ...).
LOOKUP = re.compile(
    r'(?:\b(?:Find|Require|FindIn|FindAllIn|FindDeep|Get<[\w:]+>|Widget<[\w:]+>|text|image|caption)'
    r'|\bb\.(?:Obj|Row|OnClick|Slider))'
    r'\(\s*(?:[\w:>-]+\s*,\s*)?(?:"|std::string\(|name\b|prefix\b|tab\b|[a-z]\w*\s*\+)')
# Files that tie screen files to components.
BINDERS = [
    "src/content/MenuScene.cpp",
    "src/content/Hud.cpp",
    "src/content/SettingsScreen.cpp",
    "src/content/ManualGearControl.cpp",
    "src/content/MenuStartup.cpp",
    "src/content/CustomizationBuilder.cpp",
    "src/content/UiScreens.cpp",
    "src/content/ScreenFields.cpp",
]


def lines(path):
    return path.read_text(encoding="utf-8", errors="replace").splitlines()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def lookups():
    counts = {}
    for path in sorted(SRC.rglob("*.cpp")) + sorted(SRC.rglob("*.h")):
        rel = path.relative_to(ROOT).as_posix()
        if rel.startswith("src/engine/"):
            continue  # the finders themselves
        code = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        n = sum(len(LOOKUP.findall(line)) for line in code.splitlines())
        if n:
            counts[rel] = n
    return counts


def menu_manager_members():
    text = strip_comments((SRC / "game/frontend/MenuManager.h").read_text())
    m = re.search(r"class MenuManager\b[^{]*\{(.*?)\n\};", text, flags=re.S)
    body = m.group(1) if m else ""
    # Drop nested structs (their members are not the class's).
    body = re.sub(r"struct \w+ \{.*?\};", "struct;", body, flags=re.S)
    decls = [s.strip() for s in re.split(r";", body) if s.strip()]
    decls = [d for d in decls if not re.fullmatch(r"(public|private|protected):\s*", d)]
    decls = [re.sub(r"^(public|private|protected):\s*", "", d) for d in decls]
    raw = [d for d in decls if re.search(r"engine::\w+\s*\*\s*\w+\s*=\s*nullptr|<engine::\w+\*>", d)]
    return len(decls), len(raw)


def long_functions(limit=80):
    out = []
    head = re.compile(r"^[A-Za-z_][\w:<>,*&\s~]*\b([\w:~]+)\s*\(")
    for path in sorted(SRC.rglob("*.cpp")):
        src = lines(path)
        i = 0
        while i < len(src):
            line = src[i]
            # A definition starts at column 0 (or inside a namespace, which the code does not
            # indent) and opens its body on the same line or a following one.
            m = head.match(line)
            if m and not re.match(r"^(namespace|struct|class|enum|using|return|if|for|while)\b", line):
                j = i
                while j < len(src) and "{" not in src[j] and ";" not in src[j]:
                    j += 1
                if j < len(src) and "{" in src[j] and (";" not in src[j] or src[j].index("{") < src[j].index(";")):
                    depth, k = 0, j
                    while k < len(src):
                        depth += src[k].count("{") - src[k].count("}")
                        if depth <= 0:
                            break
                        k += 1
                    length = k - i + 1
                    if length > limit:
                        out.append((length, path.relative_to(ROOT).as_posix(), i + 1, m.group(1)))
                    i = k + 1
                    continue
            i += 1
    return sorted(out, reverse=True)


def main():
    looks = lookups()
    print(f"widget-name look-ups in C++: {sum(looks.values())}")
    for rel, n in sorted(looks.items(), key=lambda kv: -kv[1]):
        print(f"  {n:4d}  {rel}")
    total = 0
    print("lines of binder code:")
    for rel in BINDERS:
        p = ROOT / rel
        if p.exists():
            n = len(lines(p))
            total += n
            print(f"  {n:5d}  {rel}")
    print(f"  {total:5d}  total")
    print("lines of each screen file:")
    for p in sorted((ROOT / "assets/ui").glob("*.json")):
        print(f"  {len(lines(p)):5d}  {p.relative_to(ROOT).as_posix()}")
    members, raw = menu_manager_members()
    print(f"members of MenuManager: {members} ({raw} raw widget pointers)")
    long = long_functions()
    print(f"functions over 80 lines: {len(long)}")
    if "--long" in sys.argv:
        for length, rel, line, name in long:
            print(f"  {length:4d}  {rel}:{line}  {name}")


if __name__ == "__main__":
    main()
