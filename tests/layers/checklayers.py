#!/usr/bin/env python3
"""Fails when an include of the program's code points up its layers.

    checklayers.py ROOT       check the tree at ROOT; exit 1 and list every upward include
    checklayers.py --self-test

Each file belongs to the layer of the longest prefix in LAYERS that its path starts with; a file
may include its own layer and the layers below it. The ties in TIES are the only exceptions:
each is one include, by file, that the program's interfaces require. A folder of code that no
layer names fails too, so that a new folder is placed before it grows.
"""

import os
import re
import sys
import tempfile

# Lowest first. The settings and the log categories are read by everything; the windows sit on
# top of every part they wire together; the entry point and the start-up above them.
LAYERS = [
    ("base", ["app/config.", "app/logging.", "app/buildoptions.", "app/dumpconfig.",
              "app/commandline."]),
    ("widgets", ["widgets/"]),
    ("canvas", ["canvas/"]),
    ("sources", ["sources/"]),
    ("outputs", ["share/", "outputs/", "scan/"]),
    ("browser", ["browser/"]),
    ("windows", ["toolwindows/", "mainwindow/"]),
    ("app", ["app/"]),
]

# (file, include): why the program's design needs it.
TIES = {
    ("app/config.h", "canvas/imagecanvas.h"):
        "the snapshot setting is stored as the canvas's own snapshot mode",
    ("canvas/osdprocessor.cpp", "mainwindow/mainwindow.h"):
        "the overlay painter is made with the main window as its parent",
    ("sources/photographsource.cpp", "mainwindow/mainwindow.h"):
        "the photograph source is made with the main window as its parent",
    ("sources/photographsource.cpp", "browser/thumbnailwidget.h"):
        "a new folder rebuilds the photograph strip",
}

CODE_FOLDERS = ["app", "browser", "canvas", "mainwindow", "outputs", "scan", "share", "sources",
                "toolwindows", "widgets"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    best = None
    for rank, (_, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), rank)
    return None if best is None else best[1]


def code_files(root):
    for top in sorted(os.listdir(root)):
        folder = os.path.join(root, top)
        if not os.path.isdir(folder) or top.startswith("."):
            continue
        for here, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def check(root):
    """The faults of the tree at root, one line each."""
    faults = []
    for path in code_files(root):
        top = path.split("/", 1)[0]
        if top not in CODE_FOLDERS:
            continue
        own = layer_of(path)
        if own is None:
            faults.append(f"{path}: its folder has no layer")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for include in INCLUDE.findall(text):
            target = layer_of(include)
            if target is None or target <= own or (path, include) in TIES:
                continue
            faults.append(f"{path} includes {include}: {LAYERS[own][0]} may not include "
                          f"{LAYERS[target][0]}")
    return faults


def self_test():
    """The checker itself: an upward include, a tie, a sideways and a downward one, a new
    folder outside the table."""
    files = {
        "canvas/a.cpp": '#include "canvas/a.h"\n#include "widgets/w.h"\n',
        "canvas/b.cpp": '#include "mainwindow/mainwindow.h"\n',
        "canvas/osdprocessor.cpp": '#include "mainwindow/mainwindow.h"\n',
        "mainwindow/m.cpp": '#include "toolwindows/t.h"\n#include "sources/s.h"\n',
        "app/config.h": '#include "canvas/imagecanvas.h"\n',
        "app/logging.cpp": '#  include "app/startup.h"\n',
        "outputs/o.cpp": '#include "browser/b.h"\n',
        "tests/t.cpp": '#include "mainwindow/mainwindow.h"\n',
    }
    expected = [
        "app/logging.cpp includes app/startup.h: base may not include app",
        "canvas/b.cpp includes mainwindow/mainwindow.h: canvas may not include windows",
        "outputs/o.cpp includes browser/b.h: outputs may not include browser",
    ]
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        found = sorted(check(root))
    if found != expected:
        print("the checker found:\n  " + "\n  ".join(found) +
              "\nbut should have found:\n  " + "\n  ".join(expected))
        return 1
    print("the checker finds the upward includes of its fixture and nothing else")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point up the layers")
        return 1
    print("no include points up the layers; ties kept: " + str(len(TIES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
