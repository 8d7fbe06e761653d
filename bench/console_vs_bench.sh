#!/usr/bin/env bash
# Times the three coupon reports for every firm of a generated database run
# from the console's form by a script, against the same reports through
# coupon_report_bench, and prints both times and their ratio (at most 1.3).
#
#   bench/console_vs_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build-rel) is a Release build with the benches; each
# time is the best of RUNS (default 3). The database has 3,000 clients, of
# which 2,000 are firms with 100 coupons each, all in the last year.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-rel}" && pwd)
RUNS=${2:-3}
LIMIT=1.3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/schema/kelvarin_makedb" "$WORK/k2000.db" --clients 3000 --groups 50 --coupons 100 >/dev/null

# A console folder of its own on that database, writing .xlsm as the bench does.
CONSOLE=$WORK/console
mkdir "$CONSOLE"
find "$BUILD/console" -maxdepth 1 -type f ! -name Kelvarin.db -exec cp {} "$CONSOLE" \;
cp -r "$BUILD/console/ReportTemplates" "$CONSOLE"
printf '[DATABASE]\nFile=%s\n' "$WORK/k2000.db" >"$CONSOLE/Console.ini"
printf '[EXPORT_SETTINGS]\nExport_Type=1\n' >"$CONSOLE/Settings.ini"

# The bench's period: the last twelve months.
FROM=$(date -d '-12 months' +%F)
TO=$(date +%F)

# Every firm ticked once; the ticks stay in the database for the runs.
printf 'select InWorkBox Все\nclick ToolButton2\n' >"$WORK/tick.script"
# The form set up for the run: the timed script is this one and the click.
cat >"$WORK/setup.script" <<EOF
select InWorkBox Все
select MainPageControl TabSheet2
check RepItemBox 1 on
check RepItemBox 2 on
check RepItemBox 3 on
period $FROM $TO
mode save
option newfilename off
folder save $WORK/console-out
EOF
{ cat "$WORK/setup.script"; echo "click RepBtn"; } >"$WORK/run.script"

# The form makes its e-mail folder in the current directory.
cd "$WORK"
"$CONSOLE/console" --open --script "$WORK/tick.script" >/dev/null

calc() { awk "BEGIN { print $1 }"; }
seconds() {  # seconds COMMAND...: its wall-clock time, its output in $WORK/out.txt
  local Start
  Start=$(date +%s.%N)
  "$@" >"$WORK/out.txt" 2>&1
  calc "$(date +%s.%N) - $Start"
}
least() { printf '%s\n' "$@" | sort -g | head -1; }

Setups=() Runs=() Benches=()
for ((I = 0; I < RUNS; ++I)); do
  Setups+=("$(seconds "$CONSOLE/console" --open --script "$WORK/setup.script")")
  Runs+=("$(seconds "$CONSOLE/console" --open --script "$WORK/run.script")")
  Saved=$(grep -c '^[^	]*	 <.*\.xlsm>$' "$WORK/out.txt" || true)
  if ((Saved != 3)); then
    echo "the console saved $Saved reports, not 3:" >&2
    grep -v '^\[progress\]' "$WORK/out.txt" >&2
    exit 1
  fi
  # The bench's own time of each report, without the floor it runs after the first.
  Sum=0
  for Report in 0 1 2; do
    "$BUILD/bench/coupon_report_bench" --db "$WORK/k2000.db" --out "$WORK/bench-out" \
      --report "$Report" --console "$CONSOLE" >"$WORK/bench.txt"
    Total=$(awk '/^report through the report modules/ { On = 1 } On && $1 == "total" { print $2; exit }' \
      "$WORK/bench.txt")
    [[ -n $Total ]] || { cat "$WORK/bench.txt" >&2; exit 1; }
    Sum=$(calc "$Sum + $Total")
  done
  Benches+=("$Sum")
done

Setup=$(least "${Setups[@]}")
Console=$(calc "$(least "${Runs[@]}") - $Setup")
Bench=$(least "${Benches[@]}")
Ratio=$(calc "$Console / $Bench")
Within=$(calc "$Ratio <= $LIMIT")
printf 'three reports, 2000 firms, %s to %s, best of %d\n' "$FROM" "$TO" "$RUNS"
printf '  console script   %7.3f s  (the run; opening and closing the form, %.3f s, left out)\n' "$Console" "$Setup"
printf '  report bench     %7.3f s\n' "$Bench"
printf '  console / bench  %7.2f  (%s %sx)\n' "$Ratio" "$( ((Within)) && echo within || echo over)" "$LIMIT"
((Within))
