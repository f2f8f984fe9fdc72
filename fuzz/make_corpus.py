#!/usr/bin/env python3
"""Writes the starting inputs of the fuzz target into fuzz/corpus: each is six sections (a 16-bit
little-endian length, 0xFFFF for no such file, then the bytes) for PACERY.RUN, RACES.RUN,
PACERY.JNL, GRAPHICS.RUN, LOGO.PXL and PACERY.DOC, then extra keys."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
ABSENT = None


def date_code(year, month, day):
    code = (year - 1992) * 2000 + month * 100 + day
    if code <= 32767:
        return code
    # Dates past July 2008 count days from 1 August 2008 upwards of 32768.
    from datetime import date
    return 32768 + (date(year, month, day) - date(2008, 8, 1)).days


# A short data file reads as empty records past its end, so the small inputs stop there.
def run_file(runs, full=False):
    records = b"".join(struct.pack("<Hhh", date_code(*r[:3]), r[3], r[4]) for r in runs)
    return records.ljust(12000, b"\0") if full else records


def race_file(races, full=False):
    records = b"".join(struct.pack("<h", run) + text.encode().ljust(19, b" ")[:19] for run, text in races)
    while full and len(records) < 4200:
        records += struct.pack("<h", 2000) + b" " * 19
    return records


def journal(writes, renew=False):
    body = b"PACERYJ1" + bytes([1 if renew else 0])
    for file, record, data in writes:
        body += bytes([file]) + struct.pack("<H", record) + data
    body += struct.pack("<I", len(writes))
    return body + struct.pack("<I", zlib.crc32(body))


def shipped(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def corpus_entry(files, keys=b""):
    out = b""
    for data in files:
        out += struct.pack("<H", 0xFFFF) if data is ABSENT else struct.pack("<H", len(data)) + data
    return out + keys


def main():
    small = [(1994, 1, 10, 300, 1500), (1994, 2, 5, 620, 2400), (1994, 3, 1, 500, 2000),
             (1994, 4, 9, 1311, 5400), (2026, 12, 1, 800, 3600)]
    small_races = [(1, "10K CLASSIC"), (3, "HALF")]
    full = [(1992 + i // 300, 1 + (i % 300) // 25, 1 + i % 25, 200 + i % 1800, 600 + i % 5000) for i in range(2000)]
    full_races = [(10 * r + 9, "RACE NUMBER %d" % r) for r in range(200)]
    pending = journal([(1, 6, struct.pack("<Hhh", date_code(2026, 12, 5), 500, 2400)),
                       (2, 3, struct.pack("<h", 5) + b"PARK".ljust(19))])
    # Files past a new log's 2000 and 200 records, with a change waiting that grows both.
    grown = [(1992 + i // 300, 1 + (i % 300) // 25, 1 + i % 25, 200 + i % 1800, 600 + i % 5000) for i in range(2345)]
    grown_races = [(10 * r + 9, "RACE NUMBER %d" % r) for r in range(234)]
    grown_pending = journal([(1, 2346, struct.pack("<Hhh", date_code(2026, 12, 5), 500, 2400)),
                             (2, 235, struct.pack("<h", 2345) + b"LAST PARK".ljust(19))])
    # More runs and races than a log holds, each file ending in part of a record.
    beyond = [(1992 + i // 300, 1 + (i % 300) // 25, 1 + i % 25, 200 + i % 1800, 600 + i % 5000)
              for i in range(10005)]
    beyond_races = [(10 * r + 9, "RACE NUMBER %d" % r) for r in range(1001)]
    inputs = {
        "empty": b"",
        "small_log": corpus_entry([run_file(small), race_file(small_races), ABSENT, ABSENT, ABSENT, ABSENT]),
        "small_log_shipped_files": corpus_entry([run_file(small), race_file(small_races), ABSENT,
                                         shipped("GRAPHICS.RUN"), shipped("LOGO.PXL"), ABSENT]),
        "help_file": corpus_entry([run_file(small), race_file(small_races), ABSENT, ABSENT, ABSENT,
                           shipped("PACERY.DOC")[:3000]]),
        "full_log": corpus_entry([run_file(full, True), race_file(full_races, True), ABSENT, ABSENT, ABSENT, ABSENT]),
        "grown_log": corpus_entry([run_file(grown), race_file(grown_races), grown_pending, ABSENT, ABSENT, ABSENT]),
        "beyond_the_limits": corpus_entry([run_file(beyond) + b"\x01\x02\x03", race_file(beyond_races) + b"\x05\x00AB",
                                           ABSENT, ABSENT, ABSENT, ABSENT]),
        "pending_journal": corpus_entry([run_file(small), race_file(small_races), pending, ABSENT, ABSENT, ABSENT]),
        "short_files_and_keys": corpus_entry([run_file(small)[:40], race_file(small_races)[:30], ABSENT, b"\x07" * 50,
                                      b"\x10\x00\x08\x00" + b"\xAA" * 40, b"LINE\r\n\x1b[31m\x00\xff\r\n"],
                                     b" MAR1\r1994\r13.1\r13000\rYX\r\x00\x48\x00\x50E\r"),
    }
    corpus = os.path.join(HERE, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for name, data in inputs.items():
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
