#!/usr/bin/env python3
"""Writes the readers' starting inputs into fuzz/corpus: "IMPORT", a byte for the kind of file
(0 csv, 1 fit, 2 tcx, 3 gpx, 4 to 7 the same under gzip) and the file; "FITREC" and the records
of a FIT file without a session; "ZIP" and a zip; "STRAVA" and an export's list (a 16-bit length
first) and one activity file; "FOLDER" and the log-folder rules' inputs, each a 16-bit length
and its bytes (0xFFFF: none). All made here."""
import gzip
import io
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIT_EPOCH = 631065600


def fit_crc(data, crc=0):
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def fit_definition(local, number, fields, developer=()):
    out = bytes([0x40 | (0x20 if developer else 0) | local, 0, 0]) + struct.pack("<HB", number, len(fields))
    out += b"".join(bytes(f) for f in fields)
    if developer:
        out += bytes([len(developer)]) + b"".join(bytes([n, s, 0]) for n, s in developer)
    return out


def fit_file(records):
    header = struct.pack("<BBHI4s", 14, 0x20, 2132, len(records), b".FIT")
    header += struct.pack("<H", fit_crc(header))
    body = header + records
    return body + struct.pack("<H", fit_crc(body))


def two_sessions_fit():
    run = 1709968500 - FIT_EPOCH
    ride = 1710025200 - FIT_EPOCH
    session = [(253, 4, 0x86), (2, 4, 0x86), (5, 1, 0), (8, 4, 0x86), (9, 4, 0x86)]
    records = fit_definition(0, 0, [(0, 1, 0), (4, 4, 0x86)]) + bytes([0, 4]) + struct.pack("<I", run)
    records += fit_definition(1, 20, [(3, 1, 2), (5, 4, 0x86)], developer=[(0, 2)])
    records += bytes([0x80 | (1 << 5) | (run + 3) & 0x1F, 140]) + struct.pack("<IH", 1200, 0xBEEF)
    records += fit_definition(2, 18, session)
    records += bytes([2]) + struct.pack("<IIBII", run + 3000, run, 1, 2999500, 1000000)
    records += bytes([2]) + struct.pack("<IIBII", ride + 3600, ride, 2, 3600000, 3000000)
    return fit_file(records)


TCX = b"""<?xml version="1.0"?>
<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2"><Activities>
<Activity Sport="Running"><Id>2024-03-09T07:00:00Z</Id>
<Lap><TotalTimeSeconds>1500.2</TotalTimeSeconds><DistanceMeters>5000</DistanceMeters>
<Track><Trackpoint><DistanceMeters>10</DistanceMeters></Trackpoint></Track></Lap>
<Lap><TotalTimeSeconds>1499.4</TotalTimeSeconds><DistanceMeters>5000.5</DistanceMeters></Lap></Activity>
<Activity Sport="Biking"><Id>2024-03-10T07:00:00+01:00</Id><Lap><DistanceMeters>1</DistanceMeters></Lap></Activity>
</Activities></TrainingCenterDatabase>
"""

GPX = b"""<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><metadata><time>2020-01-01T00:00:00Z</time></metadata>
<trk><type>running</type><trkseg><trkpt lat="51.0" lon="0"><time>2024-03-09T07:00:00Z</time></trkpt>
<trkpt lat="51.01" lon="0"><time>2024-03-09T07:05:00Z</time></trkpt></trkseg>
<trkseg><trkpt lat="52" lon="0.01"><time>2024-03-09T07:10:00.5Z</time></trkpt></trkseg></trk>
<trk><type>9</type><trkseg><trkpt lat="0" lon="0"/></trkseg></trk>
<trk><type>Ride</type></trk></gpx>
"""

PACERY_CSV = (b"\xef\xbb\xbfdate,miles,km,time,pace,race\r\n2026-12-20,6.20,9.98,0:52:23,8:27,\r\n"
              b"2026-12-21,3.10,4.99,0:18:05,5:50,\"PARK, 5K \"\"FAST\"\"\"\r\n2026-12-22,1.00,,\"1:00\n:00\",,\n")

STRAVA_CSV = (b"Activity ID,Activity Date,Activity Name,Activity Type,Elapsed Time,Distance,Elapsed Time,Distance\n"
              b"1,\"Sep 12, 2018, 3:02:23 PM\",Lunch,Run,3000,10.05,3000.0,10050.4\n"
              b"2,\"Sep 13, 2018, 12:05:09 AM\",Ride,Ride,2000,15.2,2000,15200\n")


def records_only_fit_records():
    start = 1709968500 - FIT_EPOCH
    records = fit_definition(0, 0, [(0, 1, 0)]) + bytes([0, 4])
    records += fit_definition(1, 12, [(0, 1, 0)]) + bytes([1, 1])
    records += fit_definition(2, 20, [(253, 4, 0x86), (5, 4, 0x86)])
    for s in range(0, 600, 60):
        records += bytes([2]) + struct.pack("<II", start + s, s * 300)
    records += fit_definition(3, 20, [(5, 4, 0x86)]) + bytes([0x80 | (3 << 5) | ((start + 610) & 0x1F)])
    records += struct.pack("<I", 200000)
    laps = fit_definition(4, 19, [(2, 4, 0x86), (7, 4, 0x86), (9, 4, 0x86)])
    laps += bytes([4]) + struct.pack("<III", start, 300000, 100000)
    laps += bytes([4]) + struct.pack("<III", start + 300, 310000, 100000)
    return records, records + laps


def zipped(members):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            z.writestr(name, data)
    return out.getvalue()


FOREIGN_LIST = (b"ID de l'activit\xc3\xa9,Date de l'activit\xc3\xa9,Type d'activit\xc3\xa9,Nom du fichier\n"
                b"1,\"12 sept. 2018\",Course,activities/1.gpx\n2,\"13 sept. 2018\",Course,\n")


def section(data):
    return struct.pack("<H", len(data)) + data


def entry(kind, data):
    return b"IMPORT" + bytes([kind]) + data


def main():
    fit = two_sessions_fit()
    inputs = {
        "import_pacery_csv": entry(0, PACERY_CSV),
        "import_strava_csv": entry(0, STRAVA_CSV),
        "import_fit": entry(1, fit),
        "import_fit_chained": entry(1, fit + fit),
        "import_tcx": entry(2, TCX),
        "import_gpx": entry(3, GPX),
        "import_csv_gz": entry(4, gzip.compress(PACERY_CSV, mtime=0)),
        "import_fit_gz": entry(5, gzip.compress(fit, mtime=0)),
        "import_tcx_gz": entry(6, gzip.compress(TCX, mtime=0)),
        "import_gpx_gz": entry(7, gzip.compress(GPX[:200], mtime=0) + gzip.compress(GPX[200:], mtime=0)),
        "fit_records_only": b"FITREC" + records_only_fit_records()[0],
        "fit_laps_only": b"FITREC" + records_only_fit_records()[1],
        "zip_files": b"ZIP" + zipped([("a.gpx", GPX), ("b/c.fit", fit), ("README.txt", b"x"), ("d.zip", b"PK")]),
        "zip_strava": b"ZIP" + zipped([("activities.csv", STRAVA_CSV), ("activities/1.gpx", GPX)]),
        "zip_strava_foreign": b"ZIP" + zipped([("activities.csv", FOREIGN_LIST), ("activities/1.gpx", GPX)]),
        "strava_folder": b"STRAVA" + section(STRAVA_CSV) + bytes([3]) + GPX,
        "strava_folder_foreign": b"STRAVA" + section(FOREIGN_LIST) + bytes([3]) + GPX,
        "folder_option": b"FOLDER" + section(b"log") + section(b"") + section(b"/home/me") + section(b"")
        + section(b"/home/me") + section(b"/home/me") + b"\x00",
        "folder_relative_home": b"FOLDER" + b"\xff\xff" + section(b"") + section(b"/tmp/x") + section(b"rel")
        + section(b"me") + section(b"/home/me") + b"\x01",
    }
    corpus = os.path.join(HERE, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for name, data in inputs.items():
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
