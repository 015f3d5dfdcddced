#!/usr/bin/env bash
# Whole-process timings over the corpus, side by side in one run, so that later changes show
# up as ratios: the floor program (read every file, walk every byte through a table), a
# vector load of every file in one process, a raster load at 1024 x 800 into a discarding
# callback in one process, and `nap render` of the whole corpus to PNG files; then the PNG
# encoding on its own (ms and bytes a page at the nap tool's setting, nap_png_files: the one
# program here that links the tool's PNG writer). In every round the PNG floor
# (nap_png_floor: the same 1024 x 800 bitmaps, already in memory, encoded as indexed-colour
# PNG) gives its encoding time too, and the render is quoted against the raster load plus
# that floor (the aim: at most 1.2 x). The vector and raster loads run once more in the
# faithful reading (NAP_READING=faithful), quoted against the compatible ones (aim: 1.3 x).
#
#   bench/compare.sh [BIN_DIR [CORPUS_DIR [RUNS]]]
#
# BIN_DIR defaults to build/bench/bin, CORPUS_DIR to ../shared/corpus beside the checkout.
# The commands run in turn, A B C D A B C D ..., after one warm-up round; each figure is the
# median wall time of RUNS runs (default 5). Machines are noisy: read the ratios.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$here/build/bench/bin}"
corpus="${2:-$here/../shared/corpus}"
runs="${3:-5}"

if [[ ! -d "$corpus" ]]; then
  echo "compare.sh: $corpus is absent; nothing to compare" >&2
  exit 0
fi
for tool in nap_floor nap_load_files nap_png_files nap_png_floor nap; do
  [[ -x "$bin/$tool" ]] || { echo "compare.sh: $bin/$tool is missing (build the bench preset)" >&2; exit 1; }
done

shopt -s nullglob
files=("$corpus"/*.nap)
if (( ${#files[@]} == 0 )); then
  echo "compare.sh: no .nap files in $corpus" >&2
  exit 0
fi
bytes=$(cat "${files[@]}" | wc -c)
outdir="$(mktemp -d)"
trap 'rm -rf "$outdir"' EXIT

# The render writes into an empty folder of its own each run (made and removed outside the
# timing), as a first render does; replacing the files of an earlier run costs more on ext4,
# whose rename over an existing file first starts writing the new file's data out, so that
# comes apart as its own line.
# The loads and renders run in the compatible reading unless named faithful (NAP_READING, read
# per call; nap itself reads faithful by default, so its renders name the compatible reading).
names=("floor" "vector load" "raster 1024x800" "nap render (PNG)" "nap render, replacing"
       "vector load, faithful" "raster, faithful")
commands=(
  "$bin/nap_floor"
  "env -u NAP_READING $bin/nap_load_files --vector"
  "env -u NAP_READING $bin/nap_load_files --raster 1024x800"
  "$bin/nap render --reading compatible -q -f -j 1 --size 1024x800 -d $outdir/fresh"
  "$bin/nap render --reading compatible -q -f -j 1 --size 1024x800 -d $outdir/replaced"
  "env NAP_READING=faithful $bin/nap_load_files --vector"
  "env NAP_READING=faithful $bin/nap_load_files --raster 1024x800"
)

# One run of command i, timed with bash's own clock (no subshell, no process to read it);
# leaves the wall time in microseconds in last_us.
last_us=0
run_once() {
  local i=$1 start end
  if (( i == 3 )); then rm -rf "$outdir/fresh"; mkdir "$outdir/fresh"; fi
  start=${EPOCHREALTIME/./}
  # shellcheck disable=SC2086
  ${commands[$i]} "${files[@]}" >/dev/null 2>&1 || { echo "compare.sh: '${names[$i]}' failed" >&2; exit 1; }
  end=${EPOCHREALTIME/./}
  last_us=$(( 10#$end - 10#$start ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The floor's encoding time of all pages in microseconds (its own clock, loading excluded).
floor_encode_us() {
  "$bin/nap_png_floor" "${files[@]}" |
    awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "ms" && $(i + 2) == "encoding") print int($i * 1000) }'
}

declare -a times
encode_times=""
for i in "${!commands[@]}"; do run_once "$i"; done   # warm-up
for (( r = 0; r < runs; ++r )); do
  for i in "${!commands[@]}"; do
    run_once "$i"
    times[$i]="${times[$i]:-} $last_us"
  done
  encode_times="$encode_times $(floor_encode_us)"
done

echo "corpus: ${#files[@]} files, $bytes bytes; $(nproc) cores; median of $runs runs, wall time of the whole process"
floor_us=$(tr ' ' '\n' <<<"${times[0]}" | grep . | median)
for i in "${!commands[@]}"; do
  us=$(tr ' ' '\n' <<<"${times[$i]}" | grep . | median)
  awk -v name="${names[$i]}" -v us="$us" -v floor="$floor_us" -v pages="${#files[@]}" \
    'BEGIN { printf "  %-20s %9.1f ms  %7.2f x floor  %7.3f ms/page\n", name, us / 1e3, us / floor, us / 1e3 / pages }'
done

raster_us=$(tr ' ' '\n' <<<"${times[2]}" | grep . | median)
render_us=$(tr ' ' '\n' <<<"${times[3]}" | grep . | median)
replace_us=$(tr ' ' '\n' <<<"${times[4]}" | grep . | median)
encode_us=$(tr ' ' '\n' <<<"$encode_times" | grep . | median)
awk -v e="$encode_us" -v r="$raster_us" -v n="$render_us" -v m="$replace_us" \
    -v pages="${#files[@]}" 'BEGIN {
  printf "  %-20s %9.1f ms  %7.3f ms/page (in process, median)\n", "PNG floor encoding",
         e / 1e3, e / 1e3 / pages
  printf "  render / (raster load + PNG floor encoding): %.2f (aim: at most 1.2)\n", n / (r + e)
  printf "  render replacing / (raster load + PNG floor encoding): %.2f\n", m / (r + e) }'
vector_us=$(tr ' ' '\n' <<<"${times[1]}" | grep . | median)
faithful_vector_us=$(tr ' ' '\n' <<<"${times[5]}" | grep . | median)
faithful_raster_us=$(tr ' ' '\n' <<<"${times[6]}" | grep . | median)
awk -v f="$floor_us" -v v="$vector_us" -v r="$raster_us" -v fv="$faithful_vector_us" \
    -v fr="$faithful_raster_us" 'BEGIN {
  printf "  vector load / floor: %.2f (aim: at most 2.0)\n", v / f
  printf "  faithful / compatible, vector load: %.2f (aim: at most 1.3)\n", fv / v
  printf "  faithful / compatible, raster 1024x800: %.2f\n", fr / r }'

echo "in-process figures:"
env -u NAP_READING "$bin/nap_load_files" --vector "${files[@]}" | sed 's/^/  /'
env NAP_READING=faithful "$bin/nap_load_files" --vector "${files[@]}" | sed 's/^/  faithful /'
env -u NAP_READING "$bin/nap_load_files" --raster 1024x800 "${files[@]}" | sed 's/^/  /'
"$bin/nap_png_files" --png 1024x800 "${files[@]}" | sed 's/^/  /'
png_bytes=$(cat "$outdir"/fresh/*.png | wc -c)
png_count=$(ls "$outdir"/fresh/*.png | wc -l)
echo "  nap render wrote $png_count PNG files, $png_bytes bytes ($(( png_bytes / (png_count > 0 ? png_count : 1) )) a page)"
