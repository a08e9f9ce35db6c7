#!/usr/bin/env bash
# Whole-process time of `r206 rows` on a shipment against the sqlite3 tool running the main query
# written by hand in SQLite's dialect on the same files, alternated run by run so that a busy
# machine weighs on both alike. Prints the median and the minimum of wall and CPU time.
#   bench/rows_process.sh [--boxes N] [--runs N] [--r206 PROGRAM]...
# Each --r206 adds one build's r206 to compare (default: build/bin/r206). The demo shipment (240
# boxes, seeded) and one generated shipment of N boxes (default 50,000) are measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
boxes=50000 runs=15 programs=()
while [ $# -gt 0 ]; do
  case $1 in
    --boxes) boxes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --r206) programs+=("$2"); shift 2 ;;
    *) echo "usage: $0 [--boxes N] [--runs N] [--r206 PROGRAM]..." >&2; exit 2 ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || programs=("$build/bin/r206")

work=$(mktemp -d "${TMPDIR:-/tmp}/r206-rows.XXXXXX")
trap 'rm -rf "$work"' EXIT
export R206_SETTINGS="$work/settings.ini"
unset R206_CLOCK_OFFSET
"$build/bin/erp-db" init "$work/db" --seed demo >/dev/null
generated=$("$build/bin/erp-db" generate "$work/db" --boxes "$boxes" | tail -1)
demo=$(sqlite3 "$work/db/orvel_ven.db" "SELECT codigo_empresa || ' ' || max(sequencial_romaneio) FROM romaneio WHERE codigo_empresa = 1 AND sequencial_romaneio < ${generated##*[[:space:]]}")

measure() { # label company shipment
  local label=$1 company=$2 shipment=$3
  local script="$work/query-$shipment.sql"
  { echo ".bail on"; for f in "$work"/db/*.db; do n=$(basename "$f" .db); echo "ATTACH DATABASE '$f' AS $n;"; done
    echo ".mode tabs"; "$build/bin/bench-main-query" --hand-written-sql "$company" "$shipment"; } > "$script"
  echo "== $label: company $company, shipment $shipment, $runs runs each after one warm-up"
  # Wall and CPU time of each child from wait4's resource usage (microseconds).
  /usr/bin/python3 - "$runs" "$script" "$work/db" "$company" "$shipment" "${programs[@]}" <<'PY'
import os, statistics, subprocess, sys, time
runs, script, db, company, shipment = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
commands = [([p, "rows", "--db", db, "--company", company, "--shipment", shipment], None) for p in sys.argv[6:]]
commands.append((["sqlite3", "-batch"], script))
wall = [[] for _ in commands]; cpu = [[] for _ in commands]; rows = [0] * len(commands)
for i in range(runs + 1):
    for k, (argv, stdin) in enumerate(commands):
        with open(stdin or os.devnull) as source:
            start = time.perf_counter()
            child = subprocess.Popen(argv, stdin=source, stdout=subprocess.PIPE)
            out = child.stdout.read()
            _, status, usage = os.wait4(child.pid, 0)
            elapsed = time.perf_counter() - start
        if status != 0:
            sys.exit(f"{argv[0]} failed")
        rows[k] = out.count(b"\n")
        if i:
            wall[k].append(elapsed * 1000); cpu[k].append((usage.ru_utime + usage.ru_stime) * 1000)
for k, (argv, _) in enumerate(commands):
    print(f"{argv[0]:<42} {rows[k]:>5} lines  wall median {statistics.median(wall[k]):7.1f} min {min(wall[k]):7.1f} ms"
          f"   cpu median {statistics.median(cpu[k]):7.1f} min {min(cpu[k]):7.1f} ms")
PY
}

measure "demo shipment" ${demo}
measure "generated shipment" ${generated}
