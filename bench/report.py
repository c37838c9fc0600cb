"""Prints the benchmark table and writes every figure, with the machine, as one JSON file.

Usage: report.py X11_JSON MICRO_JSON OUT_JSON LOADAVG_AT_START [WINDOWS_JSON...]

An input that a partial run did not write counts as empty.
"""
import json
import os
import platform
import subprocess
import sys


def machine(load_at_start):
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")),
                 "unknown CPU")
    memory_kib = next(int(line.split()[1]) for line in open("/proc/meminfo") if line.startswith("MemTotal"))
    release = dict(line.rstrip("\n").split("=", 1) for line in open("/etc/os-release") if "=" in line)
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "qt6-base-dev"], capture_output=True, text=True).stdout
    return {
        "cpu": model,
        "cpus": os.cpu_count(),
        "memory_gib": round(memory_kib / 1024 / 1024, 1),
        "os": release.get("PRETTY_NAME", "").strip('"'),
        "kernel": platform.release(),
        "qt": qt,
        "load_average_at_start": load_at_start,
        "load_average_at_end": open("/proc/loadavg").read().split()[0],
    }


def verdict(met):
    return "met" if met else "MISSED"


def ms(value):
    return f"{value:.2f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def rows(x11, micro):
    """Yields (measure, game, baseline, floor, target, verdict) rows."""
    start = x11.get("startup")
    if start:
        game, base, floor = start["game"], start["baseline"], start["floor"]
        # The rounds interleave the programs, so each round's pair met the same load.
        paired = median([g / b for g, b in zip(game["first_frame_ms"], base["first_frame_ms"])])
        yield (f"Start-up, exec to first frame, median of {len(game['first_frame_ms'])}",
               ms(game["first_frame_median_ms"]), ms(base["first_frame_median_ms"]),
               ms(floor["first_frame_median_ms"]), f"paired ratio {paired:.4f} (<= 1.02)",
               verdict(paired <= 1.02))
        rounds = len(game["icon_ms"])

        def icon(program):
            return ms(program["icon_median_ms"]) if program["rounds_with_icon"] else "no icon"

        by_frame = game["rounds_with_icon_by_first_frame"]
        yield (f"Start-up, exec to icon on the window, median of {rounds}", icon(game), icon(base), icon(floor),
               f"by the first frame: {by_frame} of {rounds} rounds", verdict(by_frame == rounds))
        for key, what in (("cpu_median_ms", "program"), ("server_cpu_median_ms", "X server")):
            yield (f"Start-up, CPU of the {what} to the first frame, median", ms(game[key]), ms(base[key]),
                   ms(floor[key]), f"game - baseline {game[key] - base[key]:+.2f} ms", "")
        ratio = game["peak_rss_median_kib"] / base["peak_rss_median_kib"]
        yield ("Peak RSS after start-up, median", mib(game["peak_rss_median_kib"]), mib(base["peak_rss_median_kib"]),
               mib(floor["peak_rss_median_kib"]), f"ratio {ratio:.4f} (<= 1.15)", verdict(ratio <= 1.15))
    play = x11.get("play")
    if play:
        before, after = play["after_first_fill"]["peak_rss_kib"], play["after_play"]["peak_rss_kib"]
        yield (f"Peak RSS: first fill -> after {play['play_seconds']:.0f} s of play", f"{mib(before)} -> {mib(after)}",
               "", "", f"growth {after - before:+d} KiB (none)", verdict(after <= before))
        def latency(clicks, what="click"):
            return f"{ms(clicks[f'{what}_to_move_p50_ms'])} / {ms(clicks[f'{what}_to_move_p99_ms'])} " \
                   f"({len(clicks[f'{what}_to_move_ms'])} {what}s)"

        yield ("Click to move: p50 / p99", latency(play), latency(play["baseline"]), latency(play["floor"]),
               "p99 <= 3 ms", verdict(play["click_to_move_p99_ms"] <= 3))
        if "key_to_move_ms" in play:
            gap = play["key_to_move_p50_ms"] - play["click_to_move_p50_ms"]
            yield ("Space to move (from the key's release): p50 / p99", latency(play, "key"),
                   latency(play["baseline"], "key"), "",
                   f"p50 within 1 ms of the click's: {gap:+.2f} ms", verdict(abs(gap) <= 1))
    ticks = x11.get("ticks")
    if ticks:
        for key in ("slowest_rung", "fastest_rung"):
            rung = ticks[key]
            game, base, twin = rung["game"], rung["baseline"], rung.get("twin")

            def deviation(d):
                return f"{d['mean_deviation_ms']:+.2f} / {d['abs_deviation_p50_ms']:.2f} / " \
                       f"{d['abs_deviation_p99_ms']:.2f} / {d['abs_deviation_max_ms']:.2f}"

            yield (f"Tick at {rung['interval_ms']} ms, {len(game['periods_ms'])} periods "
                   f"({len(base['periods_ms'])} of the baseline over the same span): "
                   "mean / |dev| p50 / p99 / max, ms", deviation(game), deviation(base),
                   deviation(twin) if twin else "", "p99 <= 1 ms", verdict(game["abs_deviation_p99_ms"] <= 1))
            ratio = game["abs_deviation_p99_ms"] / base["abs_deviation_p99_ms"]
            # Two identical plain programs over the same span differ by this much by chance.
            noise = 1.0
            if twin:
                pair = sorted((base["abs_deviation_p99_ms"], twin["abs_deviation_p99_ms"]))
                noise = pair[1] / pair[0]
            allowed = max(1.1, noise)
            yield (f"Tick at {rung['interval_ms']} ms: p99 of the game / of the baseline", f"{ratio:.2f}", "",
                   f"twins differ x{noise:.2f}", f"<= {allowed:.2f} (1.1, or the twins' noise)",
                   verdict(ratio <= allowed))
        idle = ticks["idle"]
        game, base, timer = idle["game"], idle["baseline"], idle["timer_baseline"]
        twin = idle.get("timer_twin")
        # Each program's ticks in the idle stretches depend on its phase, so costs are compared
        # per tick.
        game_ticks, timer_ticks = idle["ticks"], max(idle["timer_baseline_ticks"], 1)
        twin_ticks = max(idle.get("timer_twin_ticks", 0), 1)

        def per_tick(usage, key, ticks, unit):
            total = f"{usage[key]:.1f} ms" if unit == "ms" else f"{usage[key]}"
            return f"{total} = {usage[key] / ticks:.2f}/tick"

        cpu_ratio = (game["cpu_ms"] / game_ticks) / (timer["cpu_ms"] / timer_ticks)
        yield (f"Idle {idle['seconds']:.0f} s at 3000 ms, between retypings: CPU ({game_ticks} ticks; plain {timer_ticks}"
               + (f", twin {idle['timer_twin_ticks']}" if twin else "") + ")",
               per_tick(game, "cpu_ms", game_ticks, "ms"), ms(base["cpu_ms"]),
               per_tick(timer, "cpu_ms", timer_ticks, "ms")
               + (f"; twin {per_tick(twin, 'cpu_ms', twin_ticks, 'ms')}" if twin else ""),
               f"x the plain timer's a tick: {cpu_ratio:.2f}", "")
        scorer = idle.get("score_baseline")
        if scorer:
            # The plain program that shows at each tick what the game shows: a new number in
            # its line edit, its button moved.
            scorer_ticks = max(idle["score_baseline_ticks"], 1)
            ratio = (game["cpu_ms"] / game_ticks) / (scorer["cpu_ms"] / scorer_ticks)
            yield (f"Idle: CPU beside a plain Qt program doing the same work ({scorer_ticks} ticks)",
                   per_tick(game, "cpu_ms", game_ticks, "ms"), "",
                   per_tick(scorer, "cpu_ms", scorer_ticks, "ms"),
                   f"a tick <= 1.1 x the plain scorer's: {ratio:.2f}", verdict(ratio <= 1.1))
        game_wakes = game["voluntary_switches"] / game_ticks
        timer_wakes = timer["voluntary_switches"] / timer_ticks
        yield ("Idle: wake-ups (voluntary switches)", per_tick(game, "voluntary_switches", game_ticks, ""),
               f"{base['voluntary_switches']}", per_tick(timer, "voluntary_switches", timer_ticks, "")
               + (f"; twin {per_tick(twin, 'voluntary_switches', twin_ticks, '')}" if twin else ""),
               f"a tick <= the plain timer's + 1: {game_wakes - timer_wakes:+.1f}",
               verdict(game_wakes <= timer_wakes + 1))
    for bench in micro.get("benchmarks", []):
        yield (f"Micro: {bench['name']}", f"{bench['real_time']:.0f} {bench['time_unit']}", "", "", "", "")


def wine_startup_rows(start):
    """Yields (measure, game, baseline, floor, target, verdict) rows of the start-up under Wine."""
    game, base, floor = start["game"], start["baseline"], start["floor"]
    ratio = game["first_frame_median_ms"] / base["first_frame_median_ms"]
    yield (f"Start-up under Wine, exec to first frame, median of {len(game['first_frame_ms'])}",
           ms(game["first_frame_median_ms"]), ms(base["first_frame_median_ms"]),
           ms(floor["first_frame_median_ms"]), f"ratio {ratio:.4f} (<= 1.2)", verdict(ratio <= 1.2))
    for key, what in (("cpu_median_ms", "program"), ("server_cpu_median_ms", "X server")):
        yield (f"Start-up under Wine, CPU of the {what} to the first frame, median", ms(game[key]),
               ms(base[key]), ms(floor[key]), f"game - baseline {game[key] - base[key]:+.2f} ms", "")
    yield ("Peak RSS under Wine after start-up, median", mib(game["peak_rss_median_kib"]),
           mib(base["peak_rss_median_kib"]), mib(floor["peak_rss_median_kib"]), "", "")


def windows_rows(windows):
    """Yields (source, interval, ticks, all ticks, ticks in the box, periods) rows."""
    def deviation(d):
        if not d["count"]:
            return "none"
        return f"{d['mean_deviation_ms']:+.2f} / {d['abs_deviation_p50_ms']:.2f} / " \
               f"{d['abs_deviation_p99_ms']:.2f} / {d['abs_deviation_max_ms']:.2f}"

    for run in windows.get("runs", []):
        yield (run["source"], f"{run['interval_ms']} ms", f"{len(run['ticks_at_ms'])} ({run['from_due_in_box']['count']})",
               deviation(run["from_due"]), deviation(run["from_due_in_box"]), deviation(run["period"]))


def print_table(table):
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    for n, row in enumerate(table):
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if n == 0:
            print("  ".join("-" * width for width in widths))


def load(path):
    return json.load(open(path)) if os.path.exists(path) else {}


def main():
    x11_path, micro_path, out_path, load_at_start, wine_startup_path = sys.argv[1:6]
    x11 = load(x11_path)
    micro = load(micro_path)
    wine_startup = load(wine_startup_path).get("startup")
    windows = {"runs": [run for path in sys.argv[6:] for run in load(path).get("runs", [])]}
    if wine_startup:
        windows["startup"] = wine_startup
    results = {"machine": machine(load_at_start), "x11": x11, "micro": micro, "windows": windows}
    with open(out_path, "w") as out:
        json.dump(results, out, indent=1, ensure_ascii=False)

    m = results["machine"]
    print(f"\naimclick benchmarks on {m['cpus']} x {m['cpu']}, {m['memory_gib']} GiB, {m['os']}, "
          f"kernel {m['kernel']}, Qt {m['qt']}; load average {m['load_average_at_start']} at start, "
          f"{m['load_average_at_end']} at end")
    print("Columns: game | baseline (plain Qt window; for clicks and ticks, a plain Qt window whose native "
          "button jumps when clicked or at each tick of a Qt timer) | floor (bare Xlib window, for clicks one "
          "whose child window jumps; for ticks, the baseline's twin, a second plain Qt timer; for idle, both "
          "plain Qt timers, and the plain scorer, whose line edit also counts down at each tick)\n")
    print_table([("Measure", "Game", "Baseline", "Floor", "Target", "Result")] + list(rows(x11, micro)))
    if wine_startup:
        print("\nThe Windows program under Wine: game | baseline (a plain Win32 window with the same controls, "
              "bench/win32/baseline_win32.cpp) | floor (bare Xlib window)\n")
        print_table([("Measure", "Game", "Baseline", "Floor", "Target", "Result")] +
                    list(wine_startup_rows(wine_startup)))
    if windows["runs"]:
        print("\nWindows ticks under Wine (win32_tick_bench, win32_form_tick_bench): deviation of each tick "
              "from its due time, and of each period from the interval; mean / |dev| p50 / p99 / max, ms. "
              "A MessageBoxW is open through the middle third of each run.\n")
        print_table([("Source", "Interval", "Ticks (in box)", "From due, all ticks", "From due, in the box",
                      "Period")] + list(windows_rows(windows)))
    print(f"\nAll figures: {out_path}")


if __name__ == "__main__":
    main()
