#!/usr/bin/env bash
# Builds the fuzz targets (clang) if needed and runs each for SECONDS, or
# only the targets named. Prints executions and crashes per target; exits
# non-zero when any target crashed, leaked or hung. New inputs collect in
# <build>/corpus/<target>, the inputs of this run's crashes in
# <build>/crashes/<target>; keep
# a crashing input in fuzz/corpus/<target>/ once its fault is fixed.
# Usage: bash fuzz/run.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
BUILD=${KRV_FUZZ_BUILD_DIR:-build-fuzz}

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" > "$BUILD/fuzz-build.log" 2>&1 || { cat "$BUILD/fuzz-build.log"; exit 2; }

# Test fixtures that seed a target besides its own fuzz/corpus/<target>.
fixtures_for() {
  case "$1" in
    config) ls tests/data/config/*.jsn 2>/dev/null ;;
    series) ls tests/data/series/*.jsn 2>/dev/null ;;
  esac
  return 0
}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for bin in "$BUILD"/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin" | sed 's/^fuzz_//')")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
passed_targets=0
failed_targets=0
total_execs=0
for t in "${targets[@]}"; do
  bin=$BUILD/fuzz_$t
  [ -x "$bin" ] || { echo "$t: no such target"; failed=1; failed_targets=$((failed_targets + 1)); continue; }
  corpus=$BUILD/corpus/$t
  crashes=$BUILD/crashes/$t
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds+=("fuzz/corpus/$t")
  while read -r f; do
    [ -n "$f" ] && cp -f "$f" "$corpus/"
  done < <(fixtures_for "$t")
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=("-dict=fuzz/dict/$t.dict")
  log=$BUILD/fuzz_$t.log
  rc=0
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "${dict[@]}" \
    "$corpus" "${seeds[@]}" > "$log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  execs=${execs:-0}
  found=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) 2>/dev/null | wc -l || true)
  if [ "$rc" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  total_execs=$((total_execs + execs))
  printf '%-12s %12s executions %3s crashes  corpus %s inputs\n' "$t" "$execs" "$found" "$(ls "$corpus" | wc -l)"
  if [ "$found" -ne 0 ]; then
    failed=1
    failed_targets=$((failed_targets + 1))
    grep -E 'ERROR|SUMMARY|property failed|runtime error' "$log" | head -5 | sed 's/^/    /'
    echo "    log: $log"
  else
    passed_targets=$((passed_targets + 1))
  fi
done
echo "fuzzing: $total_execs executions over ${#targets[@]} targets"
echo "fuzz: $passed_targets passed, $failed_targets failed"
exit $failed
