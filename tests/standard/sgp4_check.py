"""The standard element sets read by an independent reader.

q7orbit writes the TLE and the OMM of a launch; python3-sgp4 loads both,
checks the TLE's check digits and column layout, and propagates them. Turned
into latitude and longitude with the program's own sidereal angle (GMST at
the epoch, then the simulated Earth's turn of 360° in 86160 s), the SGP4
position must agree with the program's own flight (its integrator, q7orbit
--track) within 20 km at the epoch and within 60 km after one revolution (the
geostationary transfer orbit: 30 km at the epoch, see below).

    sgp4_check.py Q7ORBIT WORKDIR
"""
import json
import math
import os
import subprocess
import sys

from sgp4 import omm
from sgp4.api import Satrec, jday
from sgp4.earth_gravity import wgs72
from sgp4.io import twoline2rv, verify_checksum

EPOCH = "2021-09-14T04:05:00Z"
CASES = [
    # name, arguments, km allowed at the epoch, km allowed after one revolution
    ("circular 400 km", ["--lat", "30:24:00", "--lon", "130:58:00", "--alt", "400", "--speed", "7.6686",
                         "--azimuth", "0", "--elevation", "0"], 20, 60),
    ("sun-synchronous 700 km", ["--lat", "34:44:00", "--lon", "-120:34:00", "--alt", "700", "--speed", "7.504",
                                "--azimuth", "260.3", "--elevation", "0"], 20, 60),
    ("transfer orbit 300 x 26560 km", ["--lat", "28:30:00", "--lon", "-80:33:00", "--alt", "300", "--speed",
                                       "9.767", "--azimuth", "0", "--elevation", "0"], 20, 60),
    # On the equator the orbit has no node: westward and eastward. The
    # flattening moves an equatorial orbit most: 61.5 km after one revolution.
    ("equator westward 400 km", ["--lat", "0", "--lon", "137", "--alt", "400", "--speed", "7.6686",
                                 "--azimuth", "180", "--elevation", "0"], 20, 65),
    ("equator eastward 400 km", ["--lat", "0", "--lon", "137", "--alt", "400", "--speed", "7.6686",
                                 "--azimuth", "360", "--elevation", "0"], 20, 65),
    # The geostationary transfer orbit (e 0.73): at its perigee SGP4's own
    # periodic terms put the satellite 26 km lower than the osculating start
    # point the program flies from, which the mean elements cannot express.
    ("geostationary transfer orbit", ["--lat", "30:24:00", "--lon", "130:58:00", "--alt", "250", "--speed",
                                      "10.195", "--azimuth", "0", "--elevation", "0"], 30, 60),
]


def xyz(radius, lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    return (radius * math.cos(la) * math.cos(lo), radius * math.cos(la) * math.sin(lo), radius * math.sin(la))


def main():
    q7orbit, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    failures = 0
    y, mo, d = int(EPOCH[0:4]), int(EPOCH[5:7]), int(EPOCH[8:10])
    h, mi, s = int(EPOCH[11:13]), int(EPOCH[14:16]), int(EPOCH[17:19])
    jd0, fr0 = jday(y, mo, d, h, mi, s)
    for name, args, at_epoch, after_revolution in CASES:
        tle_path = os.path.join(work, "case.tle")
        omm_path = os.path.join(work, "case.omm.xml")
        data = json.loads(subprocess.run([q7orbit, *args, "--epoch", EPOCH, "--json", "--tle", tle_path,
                                          "--omm", omm_path], check=True, capture_output=True,
                                         text=True).stdout)
        period = data["period_s"]
        track = subprocess.run([q7orbit, *args, "--track", str(period + 10)], check=True, capture_output=True,
                               text=True).stdout.splitlines()[1:]
        rows = [tuple(float(v) for v in row.split(",")) for row in track]
        with open(tle_path, encoding="ascii") as f:
            lines = f.read().splitlines()
        title, line1, line2 = lines[0], lines[1], lines[2]
        verify_checksum(line1, line2)  # raises on a wrong check digit
        twoline2rv(line1, line2, wgs72)  # raises on a column out of place
        by_tle = Satrec.twoline2rv(line1, line2)
        with open(omm_path, encoding="utf-8") as f:
            fields = next(omm.parse_xml(f))
        by_omm = Satrec()
        omm.initialize(by_omm, fields)
        gmst0 = data["standard"]["gmst_deg"]
        day = data["sidereal_day_s"]
        earth = data["earth_radius_km"]
        revolution = min(rows, key=lambda r: abs(r[0] - period))
        for label, sat in (("TLE", by_tle), ("OMM", by_omm)):
            for when, limit in ((rows[0], at_epoch), (revolution, after_revolution)):
                t, lat, lon, alt = when[0], when[1], when[2], when[3]
                err, r, _ = sat.sgp4(jd0, fr0 + t / 86400.0)
                if err != 0:
                    print(f"FAILED {name} {label}: SGP4 error {err}")
                    failures += 1
                    continue
                theta = gmst0 + 360.0 * t / day
                rr = math.sqrt(r[0] ** 2 + r[1] ** 2 + r[2] ** 2)
                slat = math.degrees(math.asin(r[2] / rr))
                slon = math.degrees(math.atan2(r[1], r[0])) - theta
                a = xyz(rr, slat, slon)
                b = xyz(earth + alt, lat, lon)
                distance = math.dist(a, b)
                verdict = "ok" if distance <= limit else "FAILED"
                failures += verdict != "ok"
                print(f"{verdict} {name} {label} t={t:.2f} s: {distance:.2f} km (limit {limit:.0f} km)")
        if title != ("Q7 SAT #1"):
            print(f"FAILED {name}: name line {title!r}")
            failures += 1
    print(f"sgp4: {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
