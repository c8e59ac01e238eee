#!/usr/bin/env bash
# Runs every fuzz program of the fuzz build side by side for FUZZ_SECONDS each, on corpora
# seeded from the shared fixtures and the replay inputs. Corpora, logs and artefacts stay in
# the fuzz build folder. Usage: fuzz/run.sh <fuzz build folder> [target...]
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?fuzz build folder}" && pwd)
shift
seconds=${FUZZ_SECONDS:-60}
shared=${FUZZ_FIXTURES:-$src/../shared/fixtures}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ins_open ins_round_trip listing cif_import fdat_import xyz_import pdb_import
  presslet_tables sumsheet_items hkl_reader)

seeds_of() {
  case $1 in
  ins_open | ins_round_trip) echo "$shared"/shelx/* ;;
  listing) echo "$shared"/lst/* ;;
  cif_import | presslet_tables | sumsheet_items) echo "$shared"/cif/* "$shared"/cif_od/* ;;
  fdat_import) ;;
  xyz_import) echo "$shared"/coords/*.xyz ;;
  pdb_import) echo "$shared"/coords/*.pdb ;;
  hkl_reader) echo "$shared"/hkl/* ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  prog=$build/fuzz/fuzz_$t
  [ -x "$prog" ] || { echo "fuzz: $prog is not built" >&2; exit 1; }
  corpus=$build/corpus/$t
  seeds=$build/seeds/$t
  art=$build/artifacts/$t
  mkdir -p "$corpus" "$seeds" "$art"
  for f in $(seeds_of "$t") "$src"/tests/fixtures/fuzz/"$t"/*; do
    [ -f "$f" ] && cp -f "$f" "$seeds/"
  done
  # Large seeds are cut to max_len; short inputs keep the runs fast.
  nice -n 19 "$prog" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$art/" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then r=ok; else r=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$')
  echo "fuzz $t: $r, ${runs:-?} executions (log $build/fuzz-$t.log)"
done
exit $status
