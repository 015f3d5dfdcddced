#!/usr/bin/env bash
# nap gallery: thumbnails below OUTDIR/thumbs and full-size pictures below OUTDIR/pictures
# keeping relative paths, one index.html with each picture's name, size, object count or
# error, and a real headless chromium that runs the page's inline script and marks every
# thumbnail that loaded and every link whose full-size picture loads. Skips (77) without
# chromium.
source "$(dirname "$0")/lib.sh"

in="$WORK/pictures"
mkdir -p "$in/sub"
cp "$SAMPLE" "$in/one.nap"
cp "$SAMPLE" "$in/two & <three>.nap"      # a name that needs escaping in HTML and URLs
cp "$SAMPLE" "$in/sub/four.nap"
printf '\x3c\x7f\x7f\x7f' >"$in/bad.nap"   # a colour and nothing drawn: no objects, still a picture
mkdir "$in/broken.nap"                      # a folder with a .nap name: not listed
# a.nap and a.NAP in one folder: two pictures that must not share a thumbnail.
cp "$SAMPLE" "$in/a.nap"
printf '\x3c\x7f\x7f\x7f\x29\x40\x40\x48\x4f\x40\x40' >"$in/a.NAP"   # one white line

run gallery "$in" -o "$WORK/gallery" -r --thumb 128 -j 2
expect_status 0 "gallery"
expect_true "index.html written" [ -f "$WORK/gallery/index.html" ]
expect_true "a thumbnail per picture, relative paths kept, a.nap and a.NAP apart" [ "$(cd "$WORK/gallery/thumbs" && find . -type f | LC_ALL=C sort | tr '\n' '|')" = \
  "./a.NAP.png|./a.nap.png|./bad.png|./one.png|./sub/four.png|./two & <three>.png|" ]
expect_true "a full-size picture per thumbnail" [ "$(cd "$WORK/gallery/pictures" && find . -type f | LC_ALL=C sort | tr '\n' '|')" = \
  "./a.NAP.png|./a.nap.png|./bad.png|./one.png|./sub/four.png|./two & <three>.png|" ]
expect_true "the full-size pictures are 1024 x 800" [ "$(png_size "$WORK/gallery/pictures/one.png")" = "1024 800" ]
expect_true "a.nap and a.NAP thumbnails differ" bash -c '! cmp -s "$1/a.nap.png" "$1/a.NAP.png"' _ "$WORK/gallery/thumbs"
expect_true "thumbnails fit 128 on the long side" [ "$(png_size "$WORK/gallery/thumbs/one.png")" = "128 100" ]
page="$WORK/gallery/index.html"
expect_true "names are escaped" grep -qF "two &amp; &lt;three&gt;.nap" "$page"
expect_true "thumbnail URLs are encoded" grep -qF 'src="thumbs/two%20%26%20%3Cthree%3E.png"' "$page"
expect_true "each thumbnail links to its full-size picture" \
  grep -qF '<a href="pictures/two%20%26%20%3Cthree%3E.png"><img src="thumbs/two%20%26%20%3Cthree%3E.png"' "$page"
count=$("$NAP" info --json "$in/one.nap" | python3 -c 'import json,sys; print(json.load(sys.stdin)["objects"])')
# No-break spaces inside the facts and break points only between the parts of a name.
expect_true "object count and size shown, unbreakable" \
  grep -qF "1024&nbsp;&times;&nbsp;800&nbsp;px &middot; $count&nbsp;objects" "$page"
expect_true "captions never break inside a word" bash -c '! grep -q "word-break: *break-all" "$1"' _ "$page"
expect_true "the heading is the folder's name, not the path as typed" grep -qF "<h1>pictures</h1>" "$page"
expect_true "no local path in the page" bash -c '! grep -qF "$2" "$1"' _ "$page" "$WORK"
expect_true "a picture with no objects carries a warning" grep -qF "no drawing objects" "$page"

# A folder made again from fewer pictures keeps no stale thumbnail; one picture is "1 picture".
cases=(
  # input files                expected summary
  "one.nap                     1 picture,"
  "one.nap two.nap             2 pictures,"
)
for c in "${cases[@]}"; do
  read -r -a words <<<"$c"
  want=${c#*  }; want=$(echo "$want" | sed 's/^ *//')
  rm -rf "$WORK/re" && mkdir -p "$WORK/re"
  for w in "${words[@]}"; do case $w in *.nap) cp "$SAMPLE" "$WORK/re/$w";; esac; done
  run gallery "$WORK/re" -o "$WORK/again" -q
  expect_status 0 "gallery of ${words[*]}"
  expect_true "summary '$want' for ${words[*]}" grep -qF "<p id=\"summary\">$want" "$WORK/again/index.html"
done
expect_true "no stale thumbnail after a smaller run" [ ! -e "$WORK/again/thumbs/three.png" ]
cp "$SAMPLE" "$WORK/re/three.nap"
run gallery "$WORK/re" -o "$WORK/again" -q
rm "$WORK/re/three.nap"
run gallery "$WORK/re" -o "$WORK/again" -q
expect_true "a removed picture leaves no thumbnail or full-size picture behind" \
  [ ! -e "$WORK/again/thumbs/three.png" -a ! -e "$WORK/again/pictures/three.png" ]
expect_true "the others stay" [ -e "$WORK/again/thumbs/one.png" -a -e "$WORK/again/pictures/two.png" ]

# A file that is not a picture is shown as an error; --force draws it.
mkdir -p "$WORK/odd" && cp "$SAMPLE" "$WORK/odd/ok.nap"
printf '\x89PNG\r\n\x1a\n0000' >"$WORK/odd/png.nap"
run gallery "$WORK/odd" -o "$WORK/oddg" -q
expect_status 1 "gallery with a PNG renamed .nap"
expect_true "the page names what it is" grep -qF "not a NAPLPS picture (looks like PNG)" "$WORK/oddg/index.html"
run gallery "$WORK/odd" -o "$WORK/oddg" -q --force
expect_status 0 "gallery --force"
expect_true "no outside scripts or styles" bash -c '! grep -Eq "(src|href)=\"(https?:|//)" "$1"' _ "$page"

# Usage errors.
run gallery "$in" -o "$WORK/gallery2" --thumb 5000
expect_status 2 "--thumb above the range"
run gallery "$WORK/missing" -o "$WORK/gallery3"
expect_status 1 "gallery of a missing folder"
expect_stderr "nap: $WORK/missing: not a folder" "gallery of a missing folder"

# The browser check.
find_browser
if [ -z "$browser" ]; then
  echo "chromium is not installed: skipping the browser check"
  finish_status=77
else
  profile=$(mktemp -d)
  flags=(--headless --dump-dom --virtual-time-budget=3000 --disable-gpu --no-first-run
         --disable-background-networking --disable-component-update --disable-sync
         "--user-data-dir=$profile")
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  timeout 120 "$browser" "${flags[@]}" "file://$page" >"$WORK/dom.html" 2>"$WORK/browser.log"
  rm -rf "$profile"
  marks=$(grep -o '<figure[^>]*data-loaded="yes"' "$WORK/dom.html" | wc -l)
  misses=$(grep -o '<figure[^>]*data-loaded="no"' "$WORK/dom.html" | wc -l)
  links=$(grep -o '<figure[^>]*data-linked="yes"' "$WORK/dom.html" | wc -l)
  expect_true "chromium marked all 6 thumbnails as loaded (got $marks)" [ "$marks" -eq 6 ]
  expect_true "no thumbnail failed to load (got $misses)" [ "$misses" -eq 0 ]
  expect_true "chromium loaded all 6 full-size pictures through the links (got $links)" [ "$links" -eq 6 ]
  expect_true "the page's own count: 6 distinct thumbnails, a.nap and a.NAP apart" \
    grep -qF 'data-shown="6" data-distinct="6" data-linked="6"' "$WORK/dom.html"
  expect_true "the status line says all is there, in a visitor's words" \
    grep -qF "All 6 pictures are here; click a thumbnail for the full-size picture." "$WORK/dom.html"
  # A thumbnail removed after the page was made is marked as not loaded.
  rm "$WORK/gallery/thumbs/one.png"
  profile=$(mktemp -d)
  flags[${#flags[@]}]="--user-data-dir=$profile"
  timeout 120 "$browser" "${flags[@]}" "file://$page" >"$WORK/dom2.html" 2>>"$WORK/browser.log"
  rm -rf "$profile"
  expect_true "a missing thumbnail is marked data-loaded=no" \
    [ "$(grep -o '<figure[^>]*data-loaded="no"' "$WORK/dom2.html" | wc -l)" -eq 1 ]
  expect_true "and the status line says what is missing" \
    grep -qF "5 of 6 pictures shown; 1 thumbnail is missing (outlined in red)" "$WORK/dom2.html"
  finish_status=0
fi
if [ "$finish_status" -eq 77 ] && [ "$failed" -eq 0 ]; then
  echo "$passed passed, $failed failed"
  exit 77
fi
finish
