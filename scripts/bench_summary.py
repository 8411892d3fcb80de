#!/usr/bin/env python3
"""Prints the benchmark figures with their aims from Google Benchmark JSON files.

Repeated benchmarks give their median; a figure without an aim is shown for comparison only.
Exit status 1 when a figure misses its aim.
"""
import json
import re
import sys

# (benchmark name pattern, figure: counter name or "time_ms", how it is shown, aim as (op, limit) or None)
AIMS = [
    (r"paced/.*/port_wait", "ratio", "elapsed / least time", ("<=", 1.02)),
    (r"paced/.*/port_wait", "cpu_percent", "CPU % of elapsed", ("<", 5.0)),
    (r"paced/.*/busy_loop", "cpu_percent", "CPU % of elapsed, spinning loop", None),
    (r"batch/round20/9600/port_wait", "ratio", "20 meters on one line: elapsed / least time", ("<=", 1.05)),
    (r"batch/round20/9600/port_wait", "cpu_percent", "20 meters on one line: CPU % of elapsed", ("<", 5.0)),
    (r"paced/report/2400/port_wait", "peak_mb", "peak memory MB (bench process with the meter)", None),
    (r"BM_CliProcessPage3/.*", "cli_ratio", "lumenor-cli params: elapsed / least time", None),
    (r"BM_CliProcessPage3/.*", "cli_peak_mb", "lumenor-cli params: peak memory MB", None),
    (r"BM_CliProcessPage3/.*", "empty_ms", "empty program start to end ms", None),
    (r"BM_CliProcessPage3/.*", "start_end_ms", "lumenor-cli to first byte + last byte to end ms", None),
    (r"BM_CliProcessPage3/.*", "startup_extra_ms", "lumenor-cli start-up beyond empty program ms", ("<=", 5.0)),
    (r"BM_TemplateLoad_Refused16MiB", "time_ms", "16 MiB template refused ms", ("<", 50.0)),
    (r"BM_TemplateLoad_Refused16MiB", "peak_mb", "16 MiB template refused: peak heap MB", ("<", 1.0)),
    (r"BM_TemplateLoad_(BlankLines|SameKeys|DistinctKeys)", "time_ms", "largest accepted template loaded ms", None),
    (r"BM_TemplateLoad_(BlankLines|SameKeys|DistinctKeys)", "peak_per_file_byte", "largest accepted template: peak heap / file size", ("<", 16.0)),
    (r"BM_TemplateLoad_(BlankLines|SameKeys|DistinctKeys)", "peak_mb", "largest accepted template: peak heap MB", None),
    (r"BM_StartToFirstPaint", "time_ms", "process start to first paint ms", ("<", 300.0)),
    (r"BM_RepaintPage", "time_ms", "repaint, list of 100 000 rows ms", ("<", 5.0)),
    (r"BM_RepaintPage", "cell_store_mb", "cell store 100 000 x 12 MB", ("<", 20.0)),
    (r"BM_ScrollThrough", "most_rows_read", "rows read per repaint, scrolling 100 000", ("<=", "rows_per_page+9")),
    (r"BM_RepaintArchive100Slices", "time_ms", "repaint, archive list 100 slices ms", ("<", 5.0)),
    (r"BM_RepaintEvents500", "time_ms", "repaint, event list 500 entries ms", ("<", 5.0)),
    (r"monitor/.*/watched", "monitor_cost_percent", "exchange monitor open: % slower than without", ("<=", 1.0)),
    (r"network/[^/]+/tcp_front", "vs_pty", "TCP front: elapsed/least over the pty's", ("<=", 1.02)),
    (r"network/[^/]+/ser2net_nodelay", "vs_pty", "ser2net, no delays: elapsed/least over pty's", ("<=", 1.05)),
    (r"network/[^/]+/ser2net", "vs_pty", "ser2net as installed: over the pty's", None),
    (r"network/.*", "cpu_percent", "CPU % of elapsed, waiting on the line", ("<", 5.0)),
    (r"BM_DecodeLog_.*", "ms_per_mb", "decode-log ms per MB of log", None),
    (r"BM_DecodeLog_EndBytes", "realistic_multiple", "decode-log, lines of end bytes / realistic log", ("<=", 3.0)),
]

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def entries(paths):
    """Name -> figures, the median where a benchmark was repeated."""
    found = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                found[b.get("run_name", b["name"])] = {"error": b.get("error_message", "failed")}
                continue
            kind = b.get("run_type")
            if kind == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            if kind != "aggregate" and name in found:
                continue  # a median already stands for it
            figures = dict(b)
            figures["time_ms"] = b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]
            found[name] = figures
    return found


def add_monitor_cost(found):
    """The exchange monitor's cost: an operation watched against the same operation unwatched."""
    for name in list(found):
        m = re.match(r"(monitor/[^/]+)/watched(/.*)?$", name)
        if not m or "error" in found[name]:
            continue
        unwatched = found.get(m.group(1) + "/unwatched" + (m.group(2) or ""))
        if unwatched and "error" not in unwatched and unwatched["time_ms"] > 0:
            found[name]["monitor_cost_percent"] = 100.0 * (found[name]["time_ms"] / unwatched["time_ms"] - 1)


def add_decode_multiple(found):
    """decode-log's time per megabyte, and the costliest lines' against a realistic log's."""
    for name, figures in found.items():
        if name.startswith("BM_DecodeLog_") and "error" not in figures and figures.get("file_mb"):
            figures["ms_per_mb"] = figures["time_ms"] / figures["file_mb"]
    realistic = found.get("BM_DecodeLog_Realistic", {}).get("ms_per_mb")
    end_bytes = found.get("BM_DecodeLog_EndBytes", {})
    if realistic and "ms_per_mb" in end_bytes:
        end_bytes["realistic_multiple"] = end_bytes["ms_per_mb"] / realistic


def add_network_relation(found):
    """A network channel's elapsed / least time against the same read's on the pseudo-terminal."""
    for name in list(found):
        m = re.match(r"(network/[^/]+)/(?!pty)[^/]+(/.*)?$", name)
        if not m or "error" in found[name]:
            continue
        pty = found.get(m.group(1) + "/pty" + (m.group(2) or ""))
        if pty and "error" not in pty and pty.get("ratio"):
            found[name]["vs_pty"] = found[name]["ratio"] / pty["ratio"]


def limit_of(aim, figures):
    op, limit = aim
    if isinstance(limit, str):
        counter, extra = limit.split("+")
        limit = figures[counter] + float(extra)
    return op, limit


def main(paths):
    found = entries(paths)
    add_monitor_cost(found)
    add_decode_multiple(found)
    add_network_relation(found)
    missed = 0
    print(f"{'benchmark':44} {'figure':46} {'value':>9}  aim")
    for name in sorted(found):
        figures = found[name]
        if "error" in figures:
            print(f"{name:44} {'FAILED: ' + figures['error']}")
            missed += 1
            continue
        for pattern, key, label, aim in AIMS:
            if not re.match(pattern + r"(/|$)", name) or key not in figures:
                continue
            value = figures[key]
            if aim is None:
                print(f"{name:44} {label:46} {value:9.3f}  -")
                continue
            op, limit = limit_of(aim, figures)
            ok = value <= limit if op == "<=" else value < limit
            missed += not ok
            print(f"{name:44} {label:46} {value:9.3f}  {op} {limit:g} {'met' if ok else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
