"""Passes found by q7orbit --passes against skyfield's find_events.

Twenty element sets of the usual kinds (low orbits at several inclinations,
sun-synchronous, GPS-like, geostationary, Molniya) are written as a
two-line file; for three observers and seven days, every pass found by
either side above 10° must be found by the other (grazing passes within
0.1° of the limit aside), with rise, highest point and set within 2 s,
the highest elevation within 0.1° and the rise and set azimuths within 0.2°.
A pass cut by the span's start or end is left out on both sides.
find_events locates events to a few seconds over a week-long span, so
each of its events is refined with skyfield's own altitude (bisection for
rise and set, golden section for the highest point) before comparing.

    passes_check.py Q7ORBIT WORKDIR
"""
import csv
import datetime as dt
import io
import os
import subprocess
import sys
import time

import numpy as np

from skyfield.api import EarthSatellite, load, wgs84

Q7ORBIT, WORK = sys.argv[1], sys.argv[2]
START = dt.datetime(2026, 12, 15, 0, 0, 0, tzinfo=dt.timezone.utc)
DAYS = 7
MIN_EL = 10.0


def checksum(line):
    return sum(int(c) if c.isdigit() else (1 if c == "-" else 0) for c in line) % 10


def tle(number, epoch, n, e, i, raan, argp, m, bstar=" 00000-0"):
    doy = (epoch - dt.datetime(epoch.year, 1, 1, tzinfo=dt.timezone.utc)).total_seconds() / 86400 + 1
    l1 = f"1 {number:05d}U 26001A   {epoch.year % 100:02d}{doy:012.8f}  .00000000  00000-0 {bstar} 0  999"
    l2 = (f"2 {number:05d} {i:8.4f} {raan:8.4f} {round(e * 1e7):07d} {argp:8.4f} {m:8.4f} "
          f"{n:11.8f}{1:5d}")
    return l1 + str(checksum(l1)), l2 + str(checksum(l2))


EPOCH = START - dt.timedelta(hours=6)
SETS = [
    # low orbits
    (15.50, 0.0005, 51.64, 30, 80, 10, " 30000-4"),
    (15.50, 0.0005, 51.64, 150, 120, 200, " 30000-4"),
    (15.50, 0.0005, 51.64, 250, 20, 300, " 30000-4"),
    (15.20, 0.0010, 28.50, 10, 0, 90, " 00000-0"),
    (15.05, 0.0020, 30.40, 200, 45, 180, " 00000-0"),
    (14.20, 0.0010, 98.19, 60, 90, 0, " 10000-4"),
    (14.20, 0.0010, 98.19, 240, 90, 100, " 10000-4"),
    (14.55, 0.0015, 97.40, 330, 200, 50, " 00000-0"),
    (13.80, 0.0100, 65.00, 100, 300, 250, " 00000-0"),
    (12.50, 0.0300, 82.00, 20, 10, 20, " 00000-0"),
    (15.90, 0.0002, 0.10, 0, 0, 0, " 00000-0"),
    (14.80, 0.0010, 143.00, 80, 60, 10, " 00000-0"),
    # twelve hours and beyond
    (2.0056, 0.0050, 55.00, 40, 10, 30, " 00000-0"),
    (2.0056, 0.0100, 55.00, 160, 250, 200, " 00000-0"),
    (2.0060, 0.7200, 63.40, 60, 270, 0, " 00000-0"),
    (2.0060, 0.7200, 63.40, 200, 270, 120, " 00000-0"),
    (1.0027, 0.0002, 0.05, 80, 90, 160, " 00000-0"),
    (1.0027, 0.0002, 0.05, 10, 90, 300, " 00000-0"),
    (1.0027, 0.0750, 41.00, 120, 270, 0, " 00000-0"),
    (5.2000, 0.2000, 20.00, 30, 40, 50, " 00000-0"),
]
OBSERVERS = [(35.6812, 139.7671, 0.04), (-33.8688, 151.2093, 0.05), (64.8378, -147.7164, 0.14)]


def refined(sat, topos, ts, times, events):
    """The events to a hundredth of a second by skyfield's altitude, all of a
    satellite's at once."""
    if len(events) == 0:
        return times

    def alt(x):
        return (sat - topos).at(ts.tt_jd(x)).altaz()[0].degrees

    x = np.array(times.tt, dtype=float)
    kinds = np.array(events)
    out = x.copy()
    w = 60 / 86400
    edge = kinds != 1
    if edge.any():
        lo, hi = x[edge] - w, x[edge] + w
        up_lo = alt(lo) >= MIN_EL
        bracketed = up_lo != (alt(hi) >= MIN_EL)
        for _ in range(14):
            mid = (lo + hi) / 2
            same = (alt(mid) >= MIN_EL) == up_lo
            lo, hi = np.where(same, mid, lo), np.where(same, hi, mid)
        out[edge] = np.where(bracketed, (lo + hi) / 2, x[edge])
    peak = kinds == 1
    if peak.any():
        g = (5 ** 0.5 - 1) / 2
        lo, hi = x[peak] - w, x[peak] + w
        for _ in range(26):
            a, b = hi - g * (hi - lo), lo + g * (hi - lo)
            rising = alt(a) < alt(b)
            lo, hi = np.where(rising, a, lo), np.where(rising, hi, b)
        out[peak] = (lo + hi) / 2
    return ts.tt_jd(out)


def main():
    os.makedirs(WORK, exist_ok=True)
    path = os.path.join(WORK, "passes_check.tle")
    with open(path, "w", encoding="ascii") as f:
        for k, s in enumerate(SETS):
            l1, l2 = tle(90001 + k, EPOCH, *s)
            f.write(f"SET {k + 1}\n{l1}\n{l2}\n")
    ts = load.timescale(builtin=True)
    t0 = ts.from_datetime(START)
    t1 = ts.from_datetime(START + dt.timedelta(days=DAYS))
    lines = open(path, encoding="ascii").read().split("\n")
    sats = [EarthSatellite(lines[3 * k + 1], lines[3 * k + 2], lines[3 * k], ts) for k in range(len(SETS))]
    failures = []
    matched = 0
    confirmed = 0
    worst = {"time": 0.0, "el": 0.0, "az": 0.0}
    # The same search timed on both sides, for the ratio printed at the end
    # (wall clock, this machine; q7orbit's includes starting the process).
    ours_seconds = theirs_seconds = 0.0
    for lat, lon, h in OBSERVERS:
        started = time.perf_counter()
        run = subprocess.run([Q7ORBIT, "--passes", path, "--observer", f"{lat}:{lon}:{h}", "--from",
                              START.strftime("%Y-%m-%dT%H:%M:%SZ"), "--days", str(DAYS), "--csv"],
                             capture_output=True, text=True, check=False)
        ours_seconds += time.perf_counter() - started
        if run.returncode != 0:
            failures.append(f"q7orbit exited {run.returncode}: {run.stderr}")
            continue
        ours = {}
        for row in csv.DictReader(io.StringIO(run.stdout)):
            ours.setdefault(int(row["catalog_number"]), []).append(row)
        topos = wgs84.latlon(lat, lon, elevation_m=h * 1000)

        def utc(text):
            return ts.from_datetime(dt.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=dt.timezone.utc))

        for k, sat in enumerate(sats):
            number = 90001 + k
            started = time.perf_counter()
            times, events = sat.find_events(topos, t0, t1, altitude_degrees=MIN_EL)
            theirs_seconds += time.perf_counter() - started
            theirs = []
            current = None
            times = refined(sat, topos, ts, times, events)
            for t, e in zip(times, events):
                if e == 0:
                    current = {"rise": t, "peaks": []}
                elif e == 1 and current is not None:
                    current["peaks"].append(t)
                elif e == 2 and current is not None:
                    current["set"] = t
                    theirs.append(current)
                    current = None
            mine = [r for r in ours.get(number, [])
                    if (utc(r["rise_utc"]) - t0) * 86400 > 1 and (t1 - utc(r["set_utc"])) * 86400 > 1]
            used = set()
            for p in theirs:
                alts = [(sat - topos).at(t).altaz() for t in p["peaks"]]
                top = max(range(len(alts)), key=lambda i: alts[i][0].degrees) if alts else None
                top_el = alts[top][0].degrees if alts else MIN_EL
                best = None
                for j, r in enumerate(mine):
                    gap = abs((utc(r["rise_utc"]) - p["rise"]) * 86400)
                    if j not in used and gap < 120 and (best is None or gap < best[1]):
                        best = (j, gap)
                if best is None:
                    if top_el > MIN_EL + 0.1:
                        failures.append(f"{lat},{lon} #{number}: missing the pass rising {p['rise'].utc_iso()}"
                                        f" (highest {top_el:.2f}°)")
                    continue
                used.add(best[0])
                r = mine[best[0]]
                matched += 1
                rise_az = (sat - topos).at(p["rise"]).altaz()[1].degrees
                set_az = (sat - topos).at(p["set"]).altaz()[1].degrees
                d_rise = abs((utc(r["rise_utc"]) - p["rise"]) * 86400)
                d_set = abs((utc(r["set_utc"]) - p["set"]) * 86400)
                d_el = abs(float(r["max_elevation_deg"]) - top_el)

                def az_gap(a, b):
                    return abs((a - b + 180) % 360 - 180)

                d_az = max(az_gap(float(r["rise_azimuth_deg"]), rise_az), az_gap(float(r["set_azimuth_deg"]), set_az))
                # Times are printed to the second: half a second of rounding on each side.
                worst["time"] = max(worst["time"], d_rise, d_set)
                worst["el"] = max(worst["el"], d_el)
                worst["az"] = max(worst["az"], d_az)
                if d_rise > 2 or d_set > 2 or d_el > 0.1 or d_az > 0.2:
                    failures.append(f"{lat},{lon} #{number} {p['rise'].utc_iso()}: rise {d_rise:.2f} s, set "
                                    f"{d_set:.2f} s, highest {d_el:.3f}°, azimuth {d_az:.3f}°")
            for j, r in enumerate(mine):
                if j in used or float(r["max_elevation_deg"]) <= MIN_EL + 0.1:
                    continue
                # find_events now and then loses a slow rise (a Molniya orbit
                # near apogee): a pass only we list must be one by skyfield's
                # own altitude, above the limit at its peak, below it before.
                def alt(t):
                    return (sat - topos).at(t).altaz()[0].degrees
                peak = alt(utc(r["max_utc"]))
                before = alt(utc(r["rise_utc"]) - 2 / 86400)
                if abs(peak - float(r["max_elevation_deg"])) > 0.1 or before > MIN_EL:
                    failures.append(f"{lat},{lon} #{number}: extra pass rising {r['rise_utc']}"
                                    f" (highest {r['max_elevation_deg']}°, skyfield {peak:.2f}°)")
                else:
                    confirmed += 1
    print(f"passes: {matched} matched, {confirmed} missed by find_events and confirmed by altitude; worst time {worst['time']:.2f} s, elevation {worst['el']:.3f}°, "
          f"azimuth {worst['az']:.3f}°")
    for f in failures:
        print(f, file=sys.stderr)
    if matched < 100:
        failures.append(f"only {matched} passes compared")
        print(failures[-1], file=sys.stderr)
    print(f"passes: {len(SETS)} sets x {len(OBSERVERS)} observers x {DAYS} days: q7orbit --passes "
          f"{ours_seconds:.2f} s, skyfield find_events {theirs_seconds:.2f} s "
          f"(ratio {theirs_seconds / max(ours_seconds, 1e-9):.1f})")
    print(f"passes: {len(failures)} failed")
    return 1 if failures else 0


sys.exit(main())
