#!/usr/bin/env bash
# Runs the benchmarks of the build folder given and prints, after Google
# Benchmark's own table, how start-up compares with the bare attach.
# Further arguments go to the benchmark binary (e.g. --benchmark_repetitions=5).
set -euo pipefail
build=${1:?usage: bench.sh BUILD_DIR [benchmark options]}
shift
exe=$build/bench/vendiro_bench
if [ ! -x "$exe" ]; then
  echo "bench.sh: $exe not found; build the vendiro_bench target first" >&2
  exit 1
fi

json=$(mktemp --suffix=.json)
trap 'rm -f "$json"' EXIT
"$exe" --benchmark_out="$json" --benchmark_out_format=json "$@"

python3 - "$json" <<'PY'
import json, sys

with open(sys.argv[1]) as f:
    data = json.load(f)

# With repetitions, compare medians; otherwise the single run of each.
runs = {}
for b in data["benchmarks"]:
    if b.get("error_occurred"):
        continue
    name = b.get("run_name", b["name"]).split("/")[0]
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "median":
            runs[name] = b
    elif name not in runs or runs[name].get("run_type") != "aggregate":
        runs[name] = b

def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

startup = runs.get("BM_StartupAttachAndUpgradeCheck")
bare = runs.get("BM_BareAttachBoth")
bare1 = runs.get("BM_BareAttachBothAndOneStatement")
full = runs.get("BM_StartupFullComparison")
check = runs.get("BM_UpgradeCheckOnly")

print()
for label, b in (("attach both + upgrade check", startup), ("bare attach both", bare),
                 ("bare attach both + 1 statement", bare1), ("full comparison (before)", full),
                 ("upgrade check only", check)):
    if b:
        print(f"{label:32s} {ms(b):10.3f} ms/iteration")
if startup:
    print(f"statements run by the check      {int(startup.get('statements', 0))} "
          f"(catalogue queries {int(startup.get('catalogue_queries', 0))}, "
          f"schema changes {int(startup.get('schema_changes', 0))}, "
          f"engine statements {int(startup.get('engine_statements', 0))})")
if startup and bare:
    print(f"ratio start-up / bare attach     {ms(startup) / ms(bare):10.2f}")
if startup and bare1:
    print(f"ratio start-up / attach + 1 stmt {ms(startup) / ms(bare1):10.2f}   (held to 1.2)")
if full and bare1:
    print(f"ratio full comparison / attach+1 {ms(full) / ms(bare1):10.2f}")
if check and bare:
    print(f"ratio check only / bare attach   {ms(check) / ms(bare):10.2f}")

# Register reports: BM_<Name>/<store> beside BM_<Name>Bare/<store>, or one
# BM_<Name>/<store> that timed both in alternating order (its ours_ms, bare_ms).
def full_name(b):
    return b.get("run_name", b["name"])

by = {}
for b in data["benchmarks"]:
    if b.get("error_occurred") or (b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median"):
        continue
    parts = full_name(b).split("/")
    if len(parts) >= 2 and parts[1] in ("young", "old"):
        by[(parts[0], parts[1])] = b
reports = sorted({name for (name, _) in by if not name.endswith("Bare")})
if reports:
    print()
    print(f"{'report':28s} {'young ms':>9s} {'bare':>8s} {'ratio':>6s} {'old ms':>9s} {'bare':>8s} {'ratio':>6s} {'old/young':>9s}")
    for name in reports:
        cells = []
        for store in ("young", "old"):
            p, q = by.get((name, store)), by.get((name + "Bare", store))
            if p and not q and "bare_ms" in p and "ours_ms" in p:
                # Ours and the bare statements timed in one alternated run: their medians.
                cells.append((p["ours_ms"], p["bare_ms"]))
            else:
                cells.append((ms(p) if p else None, ms(q) if q else None))
        def f(x, w, d=2):
            return f"{x:{w}.{d}f}" if x is not None else " " * (w - 1) + "-"
        (py, qy), (po, qo) = cells
        ry = py / qy if py and qy else None
        ro = po / qo if po and qo else None
        oy = po / py if po and py else None
        print(f"{name[3:]:28s} {f(py, 9)} {f(qy, 8)} {f(ry, 6)} {f(po, 9)} {f(qo, 8)} {f(ro, 6)} {f(oy, 9)}")
if not (startup and bare):
    sys.exit("bench.sh: a benchmark failed or was not run")
PY
