#!/usr/bin/env python3
"""Keeps the folders of pos/ matching their libraries and every include running downward.

Each folder under pos/ builds exactly one library, named in its CMakeLists.txt
(add_library), and names the pos libraries it builds on (target_link_libraries).
A source of a folder may include headers of its own folder and of the folders
whose libraries its library builds on, directly or through another; an include
of any other pos folder runs upward (or sideways) and is reported with its file
and line. Exit status 1 when anything is reported.

    scripts/check_includes.py [repository root]
"""
import pathlib
import re
import sys

ADD_LIBRARY = re.compile(r"add_library\(\s*(pos_\w+)")
LINKS = re.compile(r"target_link_libraries\(\s*(pos_\w+)([^)]*)\)", re.S)
POS_INCLUDE = re.compile(r'^\s*#\s*include\s+"pos/([^"]+)"', re.M)


def read_folders(pos):
    """folder name -> (library, set of libraries it links directly), and the faults found."""
    folders, faults = {}, []
    for cmake in sorted(pos.glob("*/CMakeLists.txt")):
        folder = cmake.parent.name
        text = re.sub(r"#[^\n]*", "", cmake.read_text(encoding="utf-8"))
        libraries = ADD_LIBRARY.findall(text)
        if len(libraries) != 1:
            faults.append(f"pos/{folder}/CMakeLists.txt: builds {len(libraries)} libraries "
                          f"({', '.join(libraries) or 'none'}); a folder builds exactly one")
            continue
        links = set()
        for target, rest in LINKS.findall(text):
            if target == libraries[0]:
                links.update(re.findall(r"\bpos_\w+", rest))
        folders[folder] = (libraries[0], links)
    return folders, faults


def below(folders):
    """folder -> every folder whose library it builds on, directly or not."""
    by_library = {library: folder for folder, (library, _) in folders.items()}
    direct = {folder: {by_library[l] for l in links if l in by_library}
              for folder, (_, links) in folders.items()}
    closure = {}
    for folder in folders:
        seen, todo = set(), list(direct[folder])
        while todo:
            f = todo.pop()
            if f not in seen:
                seen.add(f)
                todo.extend(direct[f])
        closure[folder] = seen
    return closure


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    pos = root / "pos"
    folders, faults = read_folders(pos)
    closure = below(folders)
    for folder in sorted(folders):
        allowed = closure[folder] | {folder}
        for source in sorted((pos / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            text = source.read_text(encoding="utf-8")
            for match in POS_INCLUDE.finditer(text):
                target = match.group(1).split("/")[0]
                if target not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{source.relative_to(root)}:{line}: includes pos/{match.group(1)}, "
                                  f"but {folders[folder][0]} does not build on pos/{target}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
