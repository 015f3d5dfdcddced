#!/usr/bin/env bash
# nap gallery: thumbnails below OUTDIR/thumbs keeping relative paths, one index.html with
# each picture's name, size, object count or error, and a real headless chromium that runs
# the page's inline script and marks every thumbnail that loaded. Skips (77) without chromium.
source "$(dirname "$0")/lib.sh"

in="$WORK/pictures"
mkdir -p "$in/sub"
cp "$SAMPLE" "$in/one.nap"
cp "$SAMPLE" "$in/two & <three>.nap"      # a name that needs escaping in HTML and URLs
cp "$SAMPLE" "$in/sub/four.nap"
printf '\x0fcut off' >"$in/bad.nap"        # a text run cut off: no objects, still a picture
mkdir "$in/broken.nap"                      # a folder with a .nap name: not listed

run gallery "$in" -o "$WORK/gallery" -r --thumb 128 -j 2
expect_status 0 "gallery"
expect_true "index.html written" [ -f "$WORK/gallery/index.html" ]
expect_true "a thumbnail per picture, relative paths kept" [ "$(cd "$WORK/gallery/thumbs" && find . -type f | sort | tr '\n' '|')" = \
  "./bad.png|./one.png|./sub/four.png|./two & <three>.png|" ]
expect_true "thumbnails fit 128 on the long side" [ "$(png_size "$WORK/gallery/thumbs/one.png")" = "128 100" ]
page="$WORK/gallery/index.html"
expect_true "names are escaped" grep -qF "two &amp; &lt;three&gt;.nap" "$page"
expect_true "thumbnail URLs are encoded" grep -qF 'src="thumbs/two%20%26%20%3Cthree%3E.png"' "$page"
count=$("$NAP" info --json "$in/one.nap" | python3 -c 'import json,sys; print(json.load(sys.stdin)["objects"])')
expect_true "object count and size shown" grep -qF "1024 &times; 800 px &middot; $count objects" "$page"
expect_true "no outside scripts or styles" bash -c '! grep -Eq "(src|href)=\"(https?:|//)" "$1"' _ "$page"

# Usage errors.
run gallery "$in" -o "$WORK/gallery2" --thumb 5000
expect_status 2 "--thumb above the range"
run gallery "$WORK/missing" -o "$WORK/gallery3"
expect_status 1 "gallery of a missing folder"
expect_stderr "nap: $WORK/missing: not a folder" "gallery of a missing folder"

# The browser check.
browser=""
for b in chromium chromium-browser google-chrome; do
  if command -v "$b" >/dev/null 2>&1; then browser=$b; break; fi
done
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
  expect_true "chromium marked all 4 thumbnails as loaded (got $marks)" [ "$marks" -eq 4 ]
  expect_true "no thumbnail failed to load (got $misses)" [ "$misses" -eq 0 ]
  expect_true "the page's own count" grep -qF "4 of 4 thumbnails shown" "$WORK/dom.html"
  # A thumbnail removed after the page was made is marked as not loaded.
  rm "$WORK/gallery/thumbs/one.png"
  profile=$(mktemp -d)
  flags[${#flags[@]}]="--user-data-dir=$profile"
  timeout 120 "$browser" "${flags[@]}" "file://$page" >"$WORK/dom2.html" 2>>"$WORK/browser.log"
  rm -rf "$profile"
  expect_true "a missing thumbnail is marked data-loaded=no" \
    [ "$(grep -o '<figure[^>]*data-loaded="no"' "$WORK/dom2.html" | wc -l)" -eq 1 ]
  finish_status=0
fi
if [ "$finish_status" -eq 77 ] && [ "$failed" -eq 0 ]; then
  echo "$passed passed, $failed failed"
  exit 77
fi
finish
