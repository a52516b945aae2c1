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
check = runs.get("BM_UpgradeCheckOnly")

print()
for label, b in (("attach both + upgrade check", startup), ("bare attach both", bare),
                 ("upgrade check only", check)):
    if b:
        print(f"{label:30s} {ms(b):10.3f} ms/iteration")
if startup:
    print(f"statements run by the check     {int(startup.get('statements', 0))} "
          f"(catalogue queries {int(startup.get('catalogue_queries', 0))}, "
          f"schema changes {int(startup.get('schema_changes', 0))}, "
          f"engine statements {int(startup.get('engine_statements', 0))})")
if startup and bare:
    print(f"ratio start-up / bare attach   {ms(startup) / ms(bare):10.2f}")
if check and bare:
    print(f"ratio check only / bare attach {ms(check) / ms(bare):10.2f}")
if not (startup and bare):
    sys.exit("bench.sh: a benchmark failed or was not run")
PY
