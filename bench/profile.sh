#!/usr/bin/env bash
# Instructions per deviate of bnldev for each regime, counted by callgrind
# (stable on a loaded machine where times are not), and the functions they
# are spent in. Usage: bench/profile.sh BUILD_DIR [DEVIATES]
set -euo pipefail
build=${1:?usage: bench/profile.sh BUILD_DIR [DEVIATES]}
deviates=${2:-20000}
# The benchmark gives the plug-in 3/10 of BNLDEV_BENCH_DEVIATES.
peer_deviates=$((deviates * 10 / 3))
deviates=$((peer_deviates * 3 / 10))
out=$(mktemp -d)
regimes=("n=10,p=0.3" "n=24,p=0.7" "n=50,p=0.01" "n=100,p=0.3" "n=1000,p=0.5" "n=1000,p=0.9"
  "n=1e6,p=0.5" "n=1e7,p=0.3" "n=2^24,p=0.5" "n=1e8,p=0.3" "mixed"
  "p new every row")
for r in "${regimes[@]}"; do
  (BNLDEV_BENCH_DEVIATES=$peer_deviates valgrind --tool=callgrind --toggle-collect=bnldev \
    --callgrind-out-file="$out/$r.cg" "$build/bnldev_bench" \
    --benchmark_filter="^bnldev/${r//^/\\^}/" >/dev/null 2>&1) &
done
wait
printf '| regime | instructions per deviate | where (share of instructions) |\n|---|---:|---|\n'
for r in "${regimes[@]}"; do
  # The timed loop and the run that counts draws call bnldev DEVIATES times each.
  total=$(callgrind_annotate "$out/$r.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  top=$(callgrind_annotate "$out/$r.cg" 2>/dev/null | awk '/file:function/ {f=1; next} f && NF==0 {exit}
    f && /%\)/ {match($0, /[0-9.]+%/); share=substr($0, RSTART, RLENGTH); name=$0; sub(/^[^)]*\)[ ]+/, "", name);
      sub(/ \[.*$/, "", name); sub(/^[^:]*:/, "", name); sub(/\(.*$/, "", name);
      gsub(/deviates::|\(anonymous namespace\)::|__ieee754_|_fma|@@GLIBC_[0-9.]+/, "", name);
      printf "%s%s %s", sep, name, share; sep=", "; if (++c==6) exit}')
  printf '| %s | %s | %s |\n' "$r" "$((total / (2 * deviates)))" "$top"
done
rm -rf "$out"
