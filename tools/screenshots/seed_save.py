#!/usr/bin/env python3
"""Writes a save into a data folder so that a headless run starts where a picture is wanted.

    python3 tools/screenshots/seed_save.py DATA_DIR KEY=VALUE ...

Values that look like integers are stored as 'int', with a dot as 'float', else as 'string',
in the game's preference store (DATA_DIR/prefs.sqlite, table prefs(key, type, value)).
"""

import os
import sqlite3
import sys


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)")
    for item in argv[2:]:
        key, _, value = item.partition("=")
        try:
            typed, kind = int(value), "int"
        except ValueError:
            try:
                typed, kind = float(value), "float"
            except ValueError:
                typed, kind = value, "string"
        db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, ?, ?)", (key, kind, typed))
    db.commit()
    db.close()


if __name__ == "__main__":
    main(sys.argv)
