#!/usr/bin/env python3
"""Prints the comparison table of a benchmark run from its Google Benchmark JSON results (one or more files).

Each case runs as "<case>/<who>/<scale>": "ours" or the baseline tool, at the scales x0.1, x1 and x10.
Times are the medians over the repetitions. The ratio is ours over the baseline at scale x1; the growth
factors are ours at x1 over x0.1 and at x10 over x1 (linear work gives about 10).
"""
import json
import sys

# case: (input at scale 1, baseline, target ratio)
CASES = {
    "install_copy": ("2,000 files, 100 MB, 20 folder + 100 file lines", "cp -R + sync -f", 1.2),
    "uninstall_files": ("the same 2,000 files, none changed", "rm -r + sync -f", 1.5),
    "table_insert": ("Data.txt of 100,000 lines", "sed -i", 1.0),
    "table_remove": ("the same table, a record of 3 lines", "grep -vxF + mv", 1.0),
    "installed_check": ("ledger of 10,000 records", "grep -cxF", 1.5),
    "list_items": ("--list: 10,000 records, 100 journaled items, in process", "grep -cF", 1.5),
    "verify_items": ("--verify --all: 100 items of 30 files of 16 KB, in process", "xargs xxhsum -H2", 1.2),
    "whole_install": ("100,000-line table, 10,000-record ledger", "durable floor", 1.3),
    "whole_uninstall": ("100,000-line table, 10,000-record ledger", "durable floor", 1.3),
    "cli_install": ("Install --install, process, the same files", "durable floor", 1.5),
    "startup": ("sample package, offscreen", "empty Qt window", 1.2),
    "prefix_search": ("home of 50 Wine prefixes of every launcher", "find", 1.0),
    "startup_wine_cold": ("sample package, Wine, no server running", "empty Win32 window", 1.5),
    "startup_wine_warm": ("sample package, Wine, server running", "empty Win32 window", 1.2),
    "install_wine": ("Install.exe --install, Wine, the same 2,000 files", "xcopy into game + sync -f", 1.1),
    "uninstall_wine": ("Install.exe --uninstall, Wine, the same files", "rmdir /s /q in game", 1.0),
}
# Cases run against more than one program: the one the ratio is taken against.
BASELINES = {"startup": "empty_qt_window", "whole_install": "durable_floor", "whole_uninstall": "durable_floor",
             "cli_install": "durable_floor", "list_items": "grep", "install_wine": "xcopy_into_game_then_sync",
             "uninstall_wine": "rmdir_in_game"}
GROWTH_LIMIT = 11.0
SCALES = ("x0.1", "x1", "x10")


def load(paths):
    context, runs = {}, {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = context or data.get("context", {})
        read(data, runs)
    return context, runs


def read(data, runs):
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        parts = b["run_name"].split("/")
        key = tuple(parts[:3])
        if b.get("error_occurred"):
            runs[key] = {"error": b.get("error_message", "error")}
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        entry = {"ms": b["real_time"] * scale}
        entry.update({k: v for k, v in b.items() if k.endswith("_kb") or k.endswith("_msec")})
        runs[key] = entry


def ms(value):
    if value is None:
        return "-"
    if value >= 100:
        return f"{value:.0f} ms"
    if value >= 10:
        return f"{value:.1f} ms"
    if value >= 1:
        return f"{value:.2f} ms"
    return f"{value:.3f} ms"


def growth(runs, case, who):
    times = [runs.get((case, who, s), {}).get("ms") for s in SCALES]
    down = f"{times[1] / times[0]:.1f}" if times[0] and times[1] else "-"
    up = f"{times[2] / times[1]:.1f}" if times[1] and times[2] else "-"
    worst = max((float(g) for g in (down, up) if g != "-"), default=0.0)
    return down, up, worst


def main():
    context, runs = load(sys.argv[1:])
    print(f"Host: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{context.get('date', '')}")
    header = (f"{'case':<17} {'input at x1':<42} {'ours':>10} {'baseline':>26} {'ratio':>6} {'target':>7} "
              f"{'growth 0.1>1':>12} {'1>10':>5} {'(baseline)':>11}  verdict")
    print(header)
    print("-" * len(header))
    for case, (what, tool, target) in CASES.items():
        baseline_who = BASELINES.get(case) or next((who for (c, who, _) in runs if c == case and who != "ours"), None)
        ours = runs.get((case, "ours", "x1"))
        base = runs.get((case, baseline_who, "x1")) if baseline_who else None
        if ours is None and base is None:
            continue
        errors = [r["error"] for r in (ours, base) if r and "error" in r]
        if errors:
            print(f"{case:<17} {what:<42} error: {'; '.join(errors)}")
            continue
        ratio = ours["ms"] / base["ms"] if ours and base else None
        down, up, worst = growth(runs, case, "ours")
        base_down, base_up, _ = growth(runs, case, baseline_who)
        short = (ratio is not None and ratio > target) or worst > GROWTH_LIMIT
        print(f"{case:<17} {what:<42} {ms(ours and ours['ms']):>10} {tool + ' ' + ms(base and base['ms']):>26} "
              f"{(f'{ratio:.2f}' if ratio else '-'):>6} {'<= ' + format(target, 'g'):>7} {down:>12} {up:>5} "
              f"{'(' + base_down + ' ' + base_up + ')':>11}  {'SHORT' if short else 'ok'}")

    own, alone = runs.get(("startup", "ours", "x1")), runs.get(("startup", "window_alone", "x1"))
    if own and alone and "error" not in own and "error" not in alone:
        print(f"{'startup, own work':<17} {'the same, against the window shown alone':<42} {ms(own['ms']):>10} "
              f"{'window alone ' + ms(alone['ms']):>26} {own['ms'] / alone['ms']:>6.2f} {'-':>7} {'-':>12} "
              f"{'-':>5} {'':>11}  -")

    # The window's thread during an install: an absolute limit at each scale, the idle loop's own gap beside
    # it; the progress window where the install outlasted its delay.
    for scale in SCALES:
        gap, idle = runs.get(("responsiveness", "ours", scale)), runs.get(("responsiveness", "idle_qt_loop", scale))
        if not gap or "error" in gap:
            continue
        shown, took = gap.get("progress_msec", -1), gap.get("install_msec", 0)
        files = {"x0.1": "200 files, 10 MB", "x1": "2,000 files, 100 MB", "x10": "20,000 files, 1 GB"}[scale]
        print(f"{'responsiveness':<17} {files + ', longest gap of events':<42} {ms(gap['ms']):>10} "
              f"{'idle Qt loop ' + ms(idle and 'error' not in idle and idle['ms'] or None):>26} {'-':>6} "
              f"{'<= 50 ms':>7} {'-':>12} {'-':>5} {'':>11}  {'SHORT' if gap['ms'] > 50 else 'ok'}")
        if shown >= 0:
            verdict = "ok" if shown <= 600 else "SHORT"
        else:
            verdict = "ok" if took < 600 else "SHORT"
        print(f"{'progress shown':<17} {'after the click; the install took ' + ms(took):<42} "
              f"{(ms(shown) if shown >= 0 else 'not needed'):>10} {'-':>26} {'-':>6} {'<= 600 ms':>7} {'-':>12} "
              f"{'-':>5} {'':>11}  {verdict}")

    wine = runs.get(("responsiveness_wine", "ours", "x1"))
    if wine and "error" not in wine:
        shown, took = wine.get("progress_msec", -1), wine.get("install_msec", 0)
        print(f"{'responsiveness':<17} {'Install.exe under Wine, 2,000 files, 100 MB':<42} {ms(wine['ms']):>10} "
              f"{'-':>26} {'-':>6} {'<= 50 ms':>7} {'-':>12} {'-':>5} {'':>11}  {'SHORT' if wine['ms'] > 50 else 'ok'}")
        print(f"{'progress shown':<17} {'after the click; the install took ' + ms(took):<42} "
              f"{(ms(shown) if shown >= 0 else 'never'):>10} {'-':>26} {'-':>6} {'<= 600 ms':>7} {'-':>12} "
              f"{'-':>5} {'':>11}  {'ok' if 0 <= shown <= 600 or (shown < 0 and took < 600) else 'SHORT'}")
    listed, written = runs.get(("list_items", "ours", "x1")), runs.get(("list_items", "output_alone", "x1"))
    grep = runs.get(("list_items", "grep", "x1"))
    if all(r and "error" not in r for r in (listed, written, grep)):
        print(f"{'list_items, output':<17} {'the listing written alone (3.5 MB), against grep':<42} "
              f"{ms(written['ms']):>10} {'grep -cF ' + ms(grep['ms']):>26} {written['ms'] / grep['ms']:>6.2f} "
              f"{'-':>7}  ours less it: {ms(listed['ms'] - written['ms'])}")

    free = runs.get(("free_id", "ours", "x1"))
    if free and "error" not in free:
        down, up, worst = growth(runs, "free_id", "ours")
        print(f"{'free_id':<17} {'FindFreeId, a section of 30,000 used ids':<42} {ms(free['ms']):>10} {'-':>26} {'-':>6} "
              f"{'-':>7} {down:>12} {up:>5} {'':>11}  {'SHORT' if worst > GROWTH_LIMIT else 'ok'}")

    empty = runs.get(("prefix_search_empty", "ours", "x1"))
    if empty and "error" not in empty:
        print(f"{'prefix_search':<17} {'the same, on a home without launchers':<42} {ms(empty['ms']):>10} {'-':>26} "
              f"{'-':>6} {'<= 1 ms':>7} {'-':>12} {'-':>5} {'':>11}  {'SHORT' if empty['ms'] > 1.0 else 'ok'}")

    print()
    for scale in SCALES:
        m = runs.get(("install_memory", "ours", scale))
        if not m or "error" in m:
            continue
        peak, idle, table = m["peak_kb"] / 1024, m["idle_kb"] / 1024, m["table_kb"] / 1024
        limit = 3 * table + idle
        print(f"whole install as a process of its own at {scale:<5}: {ms(m['ms']):>9}, peak memory {peak:6.1f} MB "
              f"(process alone {idle:.1f} MB, table {table:.1f} MB, ledger {m['ledger_kb'] / 1024:.1f} MB); "
              f"limit 3 x table + process = {limit:.1f} MB  {'ok' if peak <= limit else 'SHORT'}")
    start = runs.get(("process_start", "true", "x1"))
    if start and "error" not in start:
        print(f"for reading the ratios: starting and waiting for a process (true) takes {ms(start['ms'])}; "
              f"every baseline pays it, our in-process cases do not")


if __name__ == "__main__":
    main()
