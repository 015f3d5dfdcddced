#!/usr/bin/env bash
# `nap text`: the words a screen showed at the end in reading order (rows top to bottom, runs
# left to right), from files, folders (-r), standard input; a character written over another,
# a clear, a scroll and a box painted over them as the screen showed them; --frames; --json's
# places; both readings;
# and `nap info`'s title and text runs. The corpus joins where present: faithful and
# compatible words of a text page agree.
source "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1
mkdir -p pages/sub
printf '\x0fWeather forecast\r\nSunny and mild' >pages/weather.nap
printf '\x0fTrain timetable' >pages/sub/trains.nap
cp "$SAMPLE" sample.nap

# Cases: what | stream | the lines wanted (\n between).
cases=(
  "two rows                  | \x0fWeather forecast\r\nSunny          | Weather forecast\nSunny"
  "a G2 accent and symbol    | \x0fCaf\x19\x42e \x19\x23 5               | Café £ 5"
  "written over after CR     | \x0fAAAA\rBB                            | BBAA"
  "a clear removes the words | \x0fGone\x0c\x0fStays                   | Stays"
  "RESET's clear             | \x0fGone\x0e\x20\x48\x40\x0fStays       | Stays"
  "runs apart on one row     | \x0fLeft\x1c\x20\x40Right              | Left Right"
  "JIS kanji                 | \x0f\x1b\x24\x2b\x40\x1b\x6f\x4a\x3f\x40\x2e | 平成"
  "mosaic is no word         | \x0fA\x1d\x7f\x1d\x7fB                  | A B"
  "turned a quarter, going up | \x22\x49\x0fGOING UP               | GOING UP"
  "upside down, going left   | \x22\x46\x0f\x1c\x30\x30UPSIDE        | UPSIDE"
  "a box painted over them   | \x0fHidden\x0e\x24\x40\x40\x40\x31\x5b\x7f\x7f\x0fShown | Shown"
  "a box that misses them    | \x0fKept\x0e\x24\x40\x40\x40\x31\x4f\x7f\x7f\x0f | Kept"
  "no text at all            | \x26\x40\x40\x40                       | "
)
for c in "${cases[@]}"; do
  IFS='|' read -r what stream want <<<"$c"
  what=$(echo $what); stream=$(echo $stream); want=$(echo $want)
  printf "$stream" >case.nap
  run text case.nap
  expect_status 0 "$what"
  got=$(cat "$WORK/stdout")
  expect_true "$what: '$(printf "$want")' (got '$got')" [ "$got" = "$(printf "$want")" ]
done

# A scroll: lines pushed past the top are gone, the last ones stay in order.
{ printf '\x0f\x1b\x57'; for i in $(seq 1 30); do printf 'Line %d\r\n' "$i"; done; } >scroll.nap
run text scroll.nap
expect_status 0 "a scrolling page"
expect_true "the first lines scrolled away ($(head -1 "$WORK/stdout"))" bash -c "! grep -qx 'Line 1' '$WORK/stdout'"
expect_true "the last line is the last row" [ "$(tail -1 "$WORK/stdout")" = "Line 30" ]
expect_true "the rows keep their order" bash -c "grep -o '[0-9]*' '$WORK/stdout' | sort -n -c"

# Files, standard input and folders.
run text - <pages/weather.nap
expect_stdout "Sunny and mild" "standard input"
run text pages
expect_stdout "== pages/weather.nap ==" "a folder names each page"
expect_true "without -r sub-folders are left" bash -c "! grep -q trains '$WORK/stdout'"
run text -r -j 2 pages sample.nap
expect_stdout "Train timetable" "-r descends"
expect_stdout "NAPLPS sample page" "files beside folders"
expect_true "pages in the order named" bash -c "grep '^==' '$WORK/stdout' | tail -1 | grep -q sample.nap"
run text missing.nap sample.nap
expect_status 1 "a missing file"
expect_stderr "missing.nap" "the missing file is named"
expect_stdout "NAPLPS sample page" "the other file is still read"

# Frames: a WAIT cuts one, the clear after it starts the next.
printf '\x0fFirst page\x0e\x3d\x5c\x4a\x0c\x0fSecond page' >frames.nap
run text --frames frames.nap
expect_stdout "-- frame 1 of 2, held 10 tenths --" "the first frame and its hold"
expect_true "each frame's words" bash -c "[ \"\$(grep -v '^--' '$WORK/stdout' | tr '\n' '|')\" = 'First page|Second page|' ]"

# JSON: a run's place in units and in the pixels of nap render's picture (1024 x 800).
run text --json sample.nap
expect_true "the run of the sample page with its places" python3 -c '
import json, sys
d = json.loads(open(sys.argv[1]).read())
assert d["picture"] == {"width": 1024, "height": 800}, d["picture"]
run = d["rows"][0]["runs"][0]
assert run["text"] == "NAPLPS sample page" and run["set"] == "primary" and run["marker"] is None, run
assert run["color"] == "#ffffff" and run["frame"] == 0, run
u, p = run["units"], run["pixels"]
assert abs(p["x"] - u["x"] / 2) < 1e-9 and abs(p["y"] - (1600 - u["y"]) / 2) < 1e-9, (u, p)
assert p["height"] == run["field"]["height"] / 2, run
assert d["title"] == "NAPLPS sample page" and d["text"] == "NAPLPS sample page\n", d
' "$WORK/stdout"
printf '\x0fA\x1d\x7f' >marker.nap
run text --json marker.nap
expect_true "a mosaic run is a marker the JSON names" python3 -c '
import json, sys
runs = json.loads(open(sys.argv[1]).read())["rows"][0]["runs"]
assert [(r["text"], r["marker"]) for r in runs] == [("A", None), ("\u2588", "mosaic")], runs
' "$WORK/stdout"

# Both readings agree on the sample page's words and place; info gives runs and title in both.
run text --reading compatible --json sample.nap
expect_true "the compatible reading's run at the same pixels" python3 -c '
import json, sys
p = json.loads(open(sys.argv[1]).read())["rows"][0]["runs"][0]["pixels"]
assert (p["x"], p["y"]) == (32, 672), p
' "$WORK/stdout"
for reading in faithful compatible; do
  run info --reading $reading sample.nap
  expect_stdout "text runs  1" "info's text runs ($reading)"
  expect_stdout 'title      "NAPLPS sample page"' "info's title ($reading)"
done

corpus=$SRC/../shared/corpus
if [ -f "$corpus/memra3.nap" ]; then
  run text "$corpus/memra3.nap"
  expect_stdout "Memra Software Inc. was" "a corpus page's first row"
  expect_stdout "Long live NAPLPS!" "and a later one"
  run text "$corpus/blinky.nap"
  expect_stdout "blue sky" "a blinking page's words: the phases drawn again hide none"
  run text "$corpus/autumn.nap"
  expect_true "words that leaves painted over later are gone ($(head -1 "$WORK/stdout"))" bash -c "! grep -q 'autumn in canada' '$WORK/stdout'"
  faithful=$("$NAP" text "$corpus/bull.nap" 2>/dev/null)
  compatible=$("$NAP" text --reading compatible "$corpus/bull.nap" 2>/dev/null)
  expect_true "bull.nap: the same words in both readings" [ "$faithful" = "$compatible" ]
else
  echo "../shared/corpus is absent: skipping the corpus part"
fi
finish
