#!/usr/bin/env bash
# The Qt image plugin through QImageReader, as KDE's viewers read pictures:
#   qt_test.sh NAP QT_READ build PLUGINS   the build tree's plugin (PLUGINS/imageformats)
#   qt_test.sh NAP QT_READ installed       the installed package's plugin, in Qt's own folder
# Pages read at 256 x 192 agree with nap render; the natural size is 1024 x 768; a page
# without extension is known by its opening; bad input fails cleanly.
NAP=${1:?usage: $0 NAP QT_READ build|installed [PLUGINS]}
READ=${2:?}
MODE=${3:?}
source "$(dirname "$0")/lib.sh"
no_corpus_note
export QT_QPA_PLATFORM=offscreen
if [ "$MODE" = build ]; then
  export QT_PLUGIN_PATH=$(realpath "${4:?}")
else
  unset QT_PLUGIN_PATH
fi
label="$(basename "$READ") ($MODE)"

mapfile -t pages < <( { echo "$SAMPLE"; corpus_pages "${NAP_DESKTOP_PAGES:-24}"; } )
mkdir -p "$WORK/out"
start=$(date +%s%N)
bounded 300 "$READ" 256 192 "$WORK/out" "${pages[@]}" >"$WORK/read.out" 2>"$WORK/read.err" ||
  { fail "$label failed: $(head -c 300 "$WORK/read.out" "$WORK/read.err")"; }
elapsed=$(( $(date +%s%N) - start ))
for page in "${pages[@]}"; do
  name=$(basename "$page")
  if grep -qxF "ok $name nap 256x192" "$WORK/read.out"; then pass; else
    fail "$name: $(grep -F " $name" "$WORK/read.out")"; continue
  fi
  reference "$NAP" "$page" 256 192 "$WORK/ref.png" || { fail "$name: nap render failed"; continue; }
  expect_agree "$name through QImageReader" "$WORK/out/$name.png" "$WORK/ref.png"
done
agreement_summary "$label at 256x192"
echo "read time: $((elapsed / 1000 / ${#pages[@]})) us a page (one process for all)"

# The size a viewer is offered: the period screen at 1024 x 768.
bounded 60 "$READ" 0 0 "$WORK/out" "$SAMPLE" >"$WORK/read.out" 2>&1
grep -qxF "ok sample.nap nap 1024x768" "$WORK/read.out" && pass ||
  fail "the natural size: $(cat "$WORK/read.out")"

# Pages without extension, known by their openings.
mkdir -p "$WORK/bare"
while read -r page; do cp "$page" "$WORK/bare/$(basename "$page" .nap)"; done < <(first_of_openings)
if [ -n "$(ls "$WORK/bare")" ]; then
  bounded 60 "$READ" 256 192 "$WORK/out" "$WORK"/bare/* >"$WORK/read.out" 2>&1
  if ! grep -qv ' nap 256x192$' "$WORK/read.out"; then pass; else
    fail "pages without extension: $(grep -v ' nap 256x192$' "$WORK/read.out")"
  fi
fi

# Bad input: an error, or the drawn part of a cut page; never a crash or a hang.
bad_inputs "$WORK"
status=0
bounded 60 "$READ" 256 192 "$WORK/out" "$WORK"/{empty,text,random,truncated}.nap \
  >"$WORK/read.out" 2>"$WORK/read.err" || status=$?
sed 's/^/  /' "$WORK/read.out"
if [ "$status" -le 1 ]; then pass; else fail "$label on bad input: exit $status"; fi
grep -qE '^error empty.nap: ' "$WORK/read.out" && pass || fail "an empty file is not refused"
grep -qE '^error text.nap: ' "$WORK/read.out" && pass || fail "text named .nap is not refused"
grep -qF 'not a NAPLPS picture (looks like text)' "$WORK/read.err" && pass ||
  fail "no words of ours for text named .nap: $(head -c 300 "$WORK/read.err")"
finish
