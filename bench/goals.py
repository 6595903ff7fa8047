#!/usr/bin/env python3
"""Every speed figure of the game next to its goal, in one run.

    bench/goals.py [--build build/release] [--small :104] [--large :114] [--repeat 3]

--small names an X display of at least 1280x720 and --large one of at least 2400x1080 (Xvfb
with Mesa's llvmpipe is what the goals are set for); without them the windowed figures are
skipped. Each figure is the median of --repeat runs: the machine may be shared, so a single
run can be several times slower than a quiet one.
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile

ROUTES = range(9)
LEVELS = range(4)
DEFAULT_LEVEL = 2  # the stored "SettingGraphicQuality" a new player starts with


def run_game(build, args, display=None, timeout=600, extra_env=None):
    """Runs the game once with its own data folder; returns its report, with the CPU seconds
    the run took (all threads) as "cpuSeconds"."""
    with tempfile.TemporaryDirectory(prefix="coachway-goals-") as data:
        report = os.path.join(data, "report.json")
        env = dict(os.environ, ALSOFT_DRIVERS="null", **(extra_env or {}))
        if display:
            env["DISPLAY"] = display
        cmd = [os.path.join(build, "coachway"), "--data-dir", data, "--report", report] + args
        child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            _, stderr = child.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            child.kill()
            raise
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = usage.ru_utime + usage.ru_stime - run_game.cpu_so_far
        run_game.cpu_so_far += cpu
        if not os.path.exists(report):
            raise RuntimeError(" ".join(cmd) + " wrote no report:\n" + stderr[-2000:])
        with open(report) as f:
            r = json.load(f)
        r["cpuSeconds"] = cpu
        return r


run_game.cpu_so_far = 0.0


def median_of(repeat, fn):
    return statistics.median(fn() for _ in range(repeat))


def line(figure, value, goal, ok):
    mark = "ok  " if ok else "MISS"
    print(f"{mark} {figure:<52} {value:<22} goal {goal}", flush=True)


def windowed(build, display, size, level, weather, seconds, extra_env=None, traffic=None):
    sets = ["--set", f"SettingGraphicQuality={level}", "--set", f"WeatherCycle={weather}",
            "--set", "DayCycle=0"]
    if traffic is not None:
        sets += ["--set", f"TrafficDensity={traffic}"]
    return run_game(build, ["--scene", "GamePlay", "--autopilot", "--size", size,
                            "--seconds", str(seconds)] + sets + windowed.view, display, extra_env=extra_env)


windowed.view = []  # extra options: the cab view's script


def cpu_ms_per_frame(r):
    return 1000.0 * r["cpuSeconds"] / max(1, r["frames"])


def physics(build, repeat):
    """Median step time in ms and trigger pairs, keyed by (passengers, solid), of the crowded stand."""
    out = subprocess.run([os.path.join(build, "bench_physics"), "--benchmark_format=json",
                          f"--benchmark_repetitions={repeat}",
                          "--benchmark_filter=BM_PhysicsStepBusPassengersRoad/passengers:[0-9]+/crowded:1/"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True)
    figures = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            n = int(b["run_name"].split("passengers:")[1].split("/")[0])
            solid = b["run_name"].endswith("solid:1")
            figures[(n, solid)] = (b["real_time"] / 1000.0, b["triggerPairs"])  # microseconds to milliseconds
    return figures


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/release")
    p.add_argument("--small", help="X display of at least 1280x720")
    p.add_argument("--large", help="X display of at least 2400x1080")
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--seconds", type=float, default=8, help="length of each windowed run")
    p.add_argument("--only", choices=["windowed", "launch", "headless", "physics"], help="one group of figures")
    p.add_argument("--levels", type=int, nargs="*", default=list(LEVELS), help="quality levels to time")
    p.add_argument("--cab", action="store_true", help="drive the windowed runs in the cab view")
    a = p.parse_args()
    if a.cab:
        # The camera button once the route is up: every windowed figure then comes from the cab.
        script = tempfile.NamedTemporaryFile("w", prefix="coachway-cab-", suffix=".txt", delete=False)
        script.write("wait 1\nclick CameraBtn\n")
        script.close()
        windowed.view = ["--script", script.name]
    print(f"medians of {a.repeat} runs; build {a.build}; load average {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} cores", flush=True)

    if a.only in (None, "windowed") and a.small:
        for level in a.levels:
            for weather, name in ((0, "day"), (1, "rain")):
                for display, size, goal in ((a.small, "1280x720", 60), (a.large, "2400x1080", 50)):
                    if not display:
                        continue
                    fps = median_of(a.repeat, lambda: windowed(a.build, display, size, level, weather,
                                                               a.seconds)["frameTimes"]["framesPerSecond"])
                    gated = level == DEFAULT_LEVEL
                    line(f"fps, level {level}{' (default)' if gated else ''}, {name}, {size}", f"{fps:.1f}",
                         f">= {goal}" if gated else "(not gated)", fps >= goal or not gated)
        # The work a frame takes, whatever the load: CPU time per frame with one raster thread
        # (Mesa's own knob, for this figure only). On a shared machine the frame rates above
        # follow the load; this one moves much less.
        for size in ("1280x720", "2400x1080"):
            ms = median_of(a.repeat, lambda: cpu_ms_per_frame(
                windowed(a.build, a.small, size, DEFAULT_LEVEL, 0, a.seconds, {"LP_NUM_THREADS": "1"})))
            line(f"CPU per frame, one raster thread, default level, {size}", f"{ms:.1f} ms", "(not gated)", True)
    if a.only in (None, "windowed") and a.small:
        runs = [windowed(a.build, a.small, "1280x720", DEFAULT_LEVEL, 0, a.seconds) for _ in range(a.repeat)]
        worst = statistics.median(r["worstFrameMs"] for r in runs)
        line("worst frame after the first second, route 0, 1280x720", f"{worst:.1f} ms", "<= 50 ms", worst <= 50)
        rss = statistics.median(r["peakResidentMiB"] for r in runs)
        line("peak resident memory, windowed gameplay 1280x720", f"{rss:.0f} MiB", "<= 160 MiB", rss <= 160)
        # What a route frame asks of the renderer: shadow, scene, minimap and UI draws together.
        if all("routeRender" in r for r in runs):
            calls = statistics.median(r["routeRender"]["drawCallsPerFrame"] for r in runs)
            tris = statistics.median(r["routeRender"]["trianglesPerFrame"] for r in runs)
            most = statistics.median(r["routeRender"]["maxDrawCalls"] for r in runs)
            line("draw calls per route frame, mean (most)", f"{calls:.0f} ({most:.0f})", "(not gated)", True)
            line("triangles per route frame, mean", f"{tris / 1000:.0f} k", "(not gated)", True)
    if a.only in (None, "windowed") and a.small:
        # What the traffic costs a drawn frame: the default density beside an empty road, the
        # runs taken in turn so both see the same load.
        fps = {15: [], 0: []}
        for _ in range(a.repeat):
            for density in fps:
                fps[density].append(windowed(a.build, a.small, "1280x720", DEFAULT_LEVEL, 0, a.seconds,
                                             traffic=density)["frameTimes"]["framesPerSecond"])
        busy, empty = statistics.median(fps[15]), statistics.median(fps[0])
        line("fps, default traffic (15), 1280x720", f"{busy:.1f} ({empty:.1f} with none)", ">= 60", busy >= 60)
    if a.only in (None, "windowed", "launch") and a.small:
        # The splash and the menu's load, windowed: the splash's first frame, the menu's first
        # interactive frame (both after process start) and the longest frame between.
        starts = [run_game(a.build, ["--seconds", "3"], a.small) for _ in range(max(a.repeat, 5))]
        first = statistics.median(r["frameTimes"]["firstFrameMs"] for r in starts)
        line("launch to the first splash frame, windowed", f"{first:.0f} ms", "<= 200 ms", first <= 200)
        menu = statistics.median(r["launch"]["menuMsSinceProcessStart"] for r in starts)
        line("launch to the interactive menu, windowed", f"{menu:.0f} ms", "(the splash holds 0.5 s at 100%)",
             menu > 0)
        load = statistics.median(r["launch"]["loadWorstFrameMs"] for r in starts)
        line("worst frame of the splash and the menu load", f"{load:.1f} ms", "<= 50 ms", load <= 50)
    if a.only in (None, "windowed", "launch") and not a.small:
        print("(no --small display: windowed figures skipped)")

    for route in ROUTES if a.only in (None, "headless") else []:
        def ratio():
            r = run_game(a.build, ["--headless", "--autopilot", "--scene", "GamePlay", "--set", f"MapId={route}"])
            if not r["routeCompleted"]:
                print(f"     (route {route}: the autopilot did not complete it)", flush=True)
            return r["simulatedSeconds"] / r["wallSeconds"]
        x = median_of(a.repeat, ratio)
        line(f"headless autopilot, route {route}, simulated / wall", f"{x:.0f}x", ">= 150x", x >= 150)

    # Passengers as the game builds them (a trigger, no solid shape), then solid capsules under
    # gravity that overlap at a crowded stand (heavier than any route, so not gated). "Linear
    # in pairs": the cost per trigger pair at 160 passengers within twice that at 40.
    figures = physics(a.build, a.repeat) if a.only in (None, "physics") else {}
    for solid in (False, True):
        kind = "solid capsules" if solid else "as in the game"
        per_pair = {}
        for (n, s), (ms, pairs) in sorted(figures.items()):
            if s != solid:
                continue
            per_pair[n] = 1000.0 * ms / max(pairs, 1)
            gated = n == 40 and not solid
            line(f"physics step, {n} passengers at one stand, {kind}", f"{ms:.3f} ms, {per_pair[n]:.2f} us/pair",
                 "<= 0.4 ms" if gated else "(not gated)", ms <= 0.4 or not gated)
        if 40 in per_pair and 160 in per_pair:
            ratio = per_pair[160] / per_pair[40]
            line(f"cost per pair, 160 against 40 passengers, {kind}", f"{ratio:.2f}x",
                 "<= 2x" if not solid else "(not gated)", ratio <= 2 or solid)
    return 0


if __name__ == "__main__":
    sys.exit(main())
