"""The full scan of a table by python3-dbfread, for comparison with the data layer's own.

Usage: /usr/bin/python3 bench/dbfread_scan.py TABLE.dbf [REPEATS] [--each]
Reads every field of every record (memos through the .dbt), timed from opening the file, and
prints the time per scan (the best of REPEATS, or with --each every one of them).
"""
import sys
import time

from dbfread import DBF


def scan(path):
    chars = 0
    rows = 0
    for record in DBF(path, encoding="cp1250", load=False):
        rows += 1
        for value in record.values():
            if value is not None:
                chars += len(value) if isinstance(value, (str, bytes)) else 1
    return rows, chars


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    each = "--each" in sys.argv
    path = args[0]
    repeats = int(args[1]) if len(args) > 1 else 3
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        rows, _chars = scan(path)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
        if each:
            print(f"dbfread full scan  {rows:>7} rows  {took * 1000:10.1f} ms")
    if not each:
        print(f"dbfread full scan  {rows:>7} rows  {best * 1000:10.1f} ms  (best of {repeats})")


if __name__ == "__main__":
    main()
