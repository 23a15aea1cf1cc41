#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs every one (or the TARGETs named) for
# SECONDS (default 600), as many at once as there are cores (NINJA_FUZZ_JOBS overrides that).
# usage: scripts/fuzz.sh [SECONDS [TARGET...]] Each target's corpus,
# build/fuzz/corpus/<target>, is seeded from the shipped files and tests of its kind and kept
# between runs; crashes, leaks and time-outs go to build/fuzz/findings/<target>, the full
# output to build/fuzz/logs/<target>.log. Prints one line per target and exits 1 when any
# target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift $(($# > 0 ? 1 : 0))
only=("$@")
jobs="${NINJA_FUZZ_JOBS:-$(nproc)}"
out=build/fuzz

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
if [ ${#only[@]} -gt 0 ]; then
  cmake --build --preset fuzz -j "$jobs" --target "${only[@]}"
else
  cmake --build --preset fuzz -j "$jobs"
fi

# The seeds of a target: the files of its kind under assets/ and tests/, and fuzz/corpus/<kind>/.
seeds() {
  local kind=${1#fuzz_}
  [ -d "fuzz/corpus/$kind" ] && find "fuzz/corpus/$kind" -type f
  case "$kind" in
    template_loader)
      find assets tests/maps -name '*.json' -not -path 'assets/Sprites/*' -not -path 'assets/Animations/*' \
        -not -path 'assets/config/*' -not -path 'assets/locale/*' -not -path 'assets/ui/*' ;;
    map_loader) find assets tests/maps -name '*.tmj' ;;
    title_config) find assets/config -name '*.json' ;;
    deployment) find assets/config -name 'deployment.json' ;;
    locale) find assets/locale -name '*.json' ;;
    rich_text) find assets/locale -name '*.json' ;;
    sprite_atlas)
      find assets/Sprites tests/data/sprites -name '*.json'
      find assets/Sprites -name '*.png' | sort | head -n 5 ;;
    input_script) find tests assets -name '*.jsonl' ;;
  esac
  return 0
}

# The longest input each target gets, in bytes.
max_len() {
  case "${1#fuzz_}" in
    map_loader) echo 65536 ;;
    template_loader | title_config | locale | sprite_atlas | input_script) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

# Runs one target; its exit status is libFuzzer's.
run_target() {
  local binary=$1 name
  name=$(basename "$binary")
  local corpus="$out/corpus/$name" findings="$out/findings/$name" log="$out/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$out/logs"
  while IFS= read -r seed; do
    [ -n "$seed" ] && cp "$seed" "$corpus/seed-$(echo "$seed" | tr '/' '_')"
  done < <(seeds "$name")
  local options=(-max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "fuzz/${name#fuzz_}.dict" ] && options+=(-dict="fuzz/${name#fuzz_}.dict")
  local rc=0
  "$binary" "${options[@]}" "$corpus" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$out/logs/$name.rc"
}

targets=()
for binary in "$out"/fuzz/fuzz_*; do
  [ -x "$binary" ] && [ -f "$binary" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $(basename "$binary") "* ]]; then continue; fi
  targets+=("$binary")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at once"
running=0
for binary in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  rm -f "$out/logs/$(basename "$binary").rc"
  run_target "$binary" &
  running=$((running + 1))
done
wait

failed=0
for binary in "${targets[@]}"; do
  name=$(basename "$binary")
  log="$out/logs/$name.log"
  rc=$(cat "$out/logs/$name.rc" 2>/dev/null || echo 1)
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o ' cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  corpus=$(find "$out/corpus/$name" -type f | wc -l)
  result=ok
  if [ "$rc" != 0 ]; then
    failed=1
    what=$(grep -m 1 -o 'fuzz invariant broken: .*\|ERROR: libFuzzer: [a-z -]*[a-z]\|ERROR: [A-Za-z]*Sanitizer: [a-z-]*\|runtime error: .*' "$log" | head -n 1 || true)
    result="FOUND ${what:-exit $rc}: see $log and $out/findings/$name/"
  fi
  printf '%-24s runs=%-10s cov=%-6s corpus=%-6s %s\n' "$name" "${runs:-?}" "${cov:-?}" "$corpus" "$result"
done
exit "$failed"
