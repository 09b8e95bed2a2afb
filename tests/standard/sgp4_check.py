"""The standard element sets read by an independent reader.

q7orbit writes the TLE and the OMM of a launch, fitted through SGP4 to the
program's own flight; python3-sgp4 loads both, checks the TLE's check digits
and column layout, and propagates them. Turned into latitude and longitude
with the program's own sidereal angle (GMST at the epoch, then the simulated
Earth's turn of 360° in 86160 s), the SGP4 position must stay within 20 km of
the program's own flight (its integrator, q7orbit --track) over the whole
first revolution: for the launches below at one epoch, for every shipped
preset at 50 epochs spread over a year, and for circular orbits of 150 to
800 km at inclinations from 0° to 180° at three epochs, all of which must get
a set. A set q7orbit refuses must come with its reason and leave no file
behind. The name line must be the ASCII name trackers keep; where skyfield or
PyEphem are installed, their own readers load the files too. The last lines
print the tables for the manual.

    sgp4_check.py Q7ORBIT WORKDIR PRESETS.csv
"""
import datetime
import json
import math
import os
import subprocess
import sys

from sgp4 import omm
from sgp4.api import Satrec, jday
from sgp4.earth_gravity import wgs72
from sgp4.io import twoline2rv, verify_checksum

LIMIT_KM = 20.0
EPOCH = "2021-09-14T04:05:00Z"
CASES = [
    ("circular 400 km", ["--lat", "30:24:00", "--lon", "130:58:00", "--alt", "400", "--speed", "7.6686",
                         "--azimuth", "0", "--elevation", "0"]),
    ("sun-synchronous 700 km", ["--lat", "34:44:00", "--lon", "-120:34:00", "--alt", "700", "--speed", "7.504",
                                "--azimuth", "260.3", "--elevation", "0"]),
    ("transfer orbit 300 x 26560 km", ["--lat", "28:30:00", "--lon", "-80:33:00", "--alt", "300", "--speed",
                                       "9.767", "--azimuth", "0", "--elevation", "0"]),
    # On the equator the orbit has no node: westward and eastward.
    ("equator westward 400 km", ["--lat", "0", "--lon", "137", "--alt", "400", "--speed", "7.6686",
                                 "--azimuth", "180", "--elevation", "0"]),
    ("equator eastward 400 km", ["--lat", "0", "--lon", "137", "--alt", "400", "--speed", "7.6686",
                                 "--azimuth", "360", "--elevation", "0"]),
    ("geostationary transfer orbit", ["--lat", "30:24:00", "--lon", "130:58:00", "--alt", "250", "--speed",
                                      "10.195", "--azimuth", "0", "--elevation", "0"]),
]
# Shipped presets SGP4 cannot fly as the program does: a perigee at the
# ground, a flight into the Earth, and the lunar-distance orbit (SGP4 has it
# decay within its first revolution of about ten days).
REFUSED = {"既定の打上げ(長楕円軌道)", "弾道飛行(地球に衝突：OKで判定のみ)", "脱出軌道(双曲線)",
           "月の距離まで届く長楕円軌道(遠地点距離約38万km)"}
SAMPLES = 400  # track rows compared per revolution, at most


def xyz(radius, lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    return (radius * math.cos(la) * math.cos(lo), radius * math.cos(la) * math.sin(lo), radius * math.sin(la))


def run(args):
    return subprocess.run(args, capture_output=True, text=True)


def track(q7orbit, args, period):
    out = run([q7orbit, *args, "--track", str(period + 10)])
    rows = [tuple(float(v) for v in row.split(",")) for row in out.stdout.splitlines()[1:]]
    rows = [r for r in rows if r[0] <= period]
    step = max(1, len(rows) // SAMPLES)
    return rows[::step] + ([rows[-1]] if (len(rows) - 1) % step else [])


def worst_miss(sat, epoch, rows, data):
    """km, the largest distance over the rows; None when SGP4 stops."""
    y, mo, d = int(epoch[0:4]), int(epoch[5:7]), int(epoch[8:10])
    h, mi, s = int(epoch[11:13]), int(epoch[14:16]), float(epoch[17:-1])
    jd0, fr0 = jday(y, mo, d, h, mi, s)
    gmst0 = data["standard"]["gmst_deg"]
    day = data["sidereal_day_s"]
    earth = data["earth_radius_km"]
    worst = 0.0
    for t, lat, lon, alt, _ in rows:
        err, r, _ = sat.sgp4(jd0, fr0 + t / 86400.0)
        if err != 0:
            return None
        theta = gmst0 + 360.0 * t / day
        rr = math.sqrt(r[0] ** 2 + r[1] ** 2 + r[2] ** 2)
        slat = math.degrees(math.asin(r[2] / rr))
        slon = math.degrees(math.atan2(r[1], r[0])) - theta
        worst = max(worst, math.dist(xyz(rr, slat, slon), xyz(earth + alt, lat, lon)))
    return worst


try:
    from skyfield.api import load as skyfield_load
except ImportError:
    skyfield_load = None
try:
    import ephem
except ImportError:
    ephem = None
# Satellite names and the name lines trackers get: ASCII only in the TLE, the
# whole name in the OMM.
NAMES = [(None, "Q7 SAT #1"), ("Q7 SAT #1 宇宙ステーション型(傾斜角5", "Q7 SAT #1"), ("さくら", "Q7 SAT 99991")]
SWEEP_HEIGHTS = [150, 250, 400, 600, 800]
SWEEP_INCLINATIONS = [0, 20, 37, 45, 50, 70, 90, 110, 128, 135, 143, 160, 180]
SWEEP_EPOCHS = ["2025-01-01T00:00:00Z", "2037-06-15T07:30:00Z", "2050-11-20T18:00:00Z"]


def other_readers(tle_path, title, by_tle):
    """Failures of skyfield's file loader and PyEphem, where installed."""
    failures = 0
    if skyfield_load is not None:
        sats = skyfield_load.tle_file(tle_path)
        jd, fr = by_tle.jdsatepoch, by_tle.jdsatepochF + 0.01
        if len(sats) != 1 or sats[0].name != title or sats[0].model.sgp4(jd, fr) != by_tle.sgp4(jd, fr):
            print(f"FAILED skyfield reads {tle_path}: {sats}")
            failures += 1
    if ephem is not None:
        with open(tle_path, encoding="ascii") as f:
            body = ephem.readtle(*f.read().splitlines()[:3])
        if body.name != title:
            print(f"FAILED PyEphem reads the name {body.name!r}")
            failures += 1
    return failures


def check(q7orbit, work, name, args, epoch, rows=None, names=(None, "Q7 SAT #1")):
    """Worst miss of TLE and OMM (km), or the refusal text; and failures."""
    tle_path = os.path.join(work, "case.tle")
    omm_path = os.path.join(work, "case.omm.xml")
    for p in (tle_path, omm_path):
        if os.path.exists(p):
            os.remove(p)
    chosen, title_wanted = names
    named = ["--name", chosen] if chosen else []
    out = run([q7orbit, *args, *named, "--epoch", epoch, "--json", "--tle", tle_path, "--omm", omm_path])
    data = json.loads(out.stdout)
    standard = data.get("standard")
    if standard is None or "refusal" in standard:
        failures = 0
        if out.returncode != 1 or not out.stderr.strip():
            print(f"FAILED {name} {epoch}: refused without status 1 and a reason")
            failures += 1
        if os.path.exists(tle_path) or os.path.exists(omm_path):
            print(f"FAILED {name} {epoch}: a refused set was written")
            failures += 1
        return None, data, failures
    if rows is None:
        rows = track(q7orbit, args, data["period_s"])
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
    failures = 0
    worst = 0.0
    for label, sat in (("TLE", by_tle), ("OMM", by_omm)):
        miss = worst_miss(sat, epoch, rows, data)
        if miss is None or miss > LIMIT_KM:
            print(f"FAILED {name} {label} {epoch}: {'SGP4 error' if miss is None else f'{miss:.2f} km'}")
            failures += 1
            miss = math.inf
        worst = max(worst, miss)
    if title != title_wanted or fields["OBJECT_NAME"] != (chosen or title_wanted):
        print(f"FAILED {name}: name line {title!r}, OMM name {fields['OBJECT_NAME']!r}")
        failures += 1
    failures += other_readers(tle_path, title, by_tle)
    return worst, data, failures


def presets(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            v = line.rstrip("\r\n").split(",")
            if len(v) < 11 or not v[0]:
                continue
            yield v[0], ["--lat", ":".join(v[1:4]), "--lon", ":".join(v[4:7]), "--alt", v[7], "--speed", v[8],
                         "--azimuth", v[9], "--elevation", v[10]]


def main():
    q7orbit, work, preset_file = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(work, exist_ok=True)
    failures = 0
    print(f"readers: python3-sgp4{', skyfield' if skyfield_load else ''}{', PyEphem' if ephem else ''}")
    for k, (name, args) in enumerate(CASES):
        worst, _, failed = check(q7orbit, work, name, args, EPOCH, names=NAMES[k % len(NAMES)])
        failures += failed
        if worst is None:
            print(f"FAILED {name}: refused")
            failures += 1
        else:
            print(f"{'ok' if not failed else 'FAILED'} {name}: at most {worst:.2f} km over the first revolution")

    start = datetime.datetime(2021, 1, 1, tzinfo=datetime.timezone.utc)
    epochs = [(start + datetime.timedelta(days=7.3 * k)).strftime("%Y-%m-%dT%H:%M:%SZ") for k in range(50)]
    table = []
    for name, args in presets(preset_file):
        rows = None
        misses, refusals = [], []
        for epoch in epochs:
            worst, data, failed = check(q7orbit, work, name, args, epoch, rows)
            failures += failed
            if worst is None:
                refusals.append(epoch)
                continue
            misses.append(worst)
            if rows is None:
                rows = track(q7orbit, args, data["period_s"])
        expected_refused = name in REFUSED
        if expected_refused and misses:
            print(f"FAILED {name}: expected refused, written at {len(misses)} epochs")
            failures += 1
        if not expected_refused and refusals:
            print(f"FAILED {name}: refused at {len(refusals)} epochs, first {refusals[0]}")
            failures += 1
        if misses:
            misses.sort()
            table.append(f"| {name} | {misses[0]:.1f} | {misses[len(misses) // 2]:.1f} | {misses[-1]:.1f} |")
        else:
            table.append(f"| {name} | 書き出さない | | |")
    print("table:")
    for row in table:
        print(row)

    # Circular orbits launched from the equator: every one gets a set.
    sweep = {}
    for height in SWEEP_HEIGHTS:
        speed = math.sqrt(398600.5 / (6378 + height))  # the program's GM and Earth radius
        for inclination in SWEEP_INCLINATIONS:
            args = ["--lat", "0", "--lon", "137", "--alt", str(height), "--speed", f"{speed:.6f}",
                    "--azimuth", str(inclination), "--elevation", "0"]
            rows = None
            for epoch in SWEEP_EPOCHS:
                name = f"circular {height} km at {inclination}°"
                worst, data, failed = check(q7orbit, work, name, args, epoch, rows)
                failures += failed
                if worst is None:
                    print(f"FAILED {name} {epoch}: refused: {data['standard']['refusal']}")
                    failures += 1
                    continue
                if rows is None:
                    rows = track(q7orbit, args, data["period_s"])
                sweep[height, inclination] = max(sweep.get((height, inclination), 0.0), worst)
    print("sweep:")
    print("| 高度 (km) | " + " | ".join(f"{i}°" for i in SWEEP_INCLINATIONS) + " |")
    print("|---" * (len(SWEEP_INCLINATIONS) + 1) + "|")
    for height in SWEEP_HEIGHTS:
        cells = [f"{sweep[height, i]:.1f}" if (height, i) in sweep else "—" for i in SWEEP_INCLINATIONS]
        print(f"| {height} | " + " | ".join(cells) + " |")
    print(f"sgp4: {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
