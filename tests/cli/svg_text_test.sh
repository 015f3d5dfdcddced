#!/usr/bin/env bash
# The SVG keeps the page's words: `nap svg` lays each text run of the faithful screen over the
# strokes as invisible, selectable text, so that in a real headless chromium the browser's find
# reaches a word of the page and a copy of the layer gives the page's words. The layer adds no
# ink: the SVG's pixels are checked against the render by svg_pixels_test.
# Skips (77) without chromium, once the file's own checks have passed.
source "$(dirname "$0")/lib.sh"

printf '\x0fTrain timetable\r\nPlatform 4' >"$WORK/trains.nap"
run svg "$SAMPLE" -o "$WORK/sample.svg"
expect_status 0 "svg of the sample"
expect_true "the sample's words are a text layer over the drawing" \
  grep -qF '>NAPLPS sample page</text>' "$WORK/sample.svg"
expect_true "the layer is invisible" grep -qF '<g id="text" fill="#fff" fill-opacity="0"' "$WORK/sample.svg"
run svg "$WORK/trains.nap" -o "$WORK/trains.svg"
expect_status 0 "svg of two rows of text"
expect_true "each row is a run of its own" \
  bash -c 'grep -qF ">Train timetable</text>" "$1" && grep -qF ">Platform 4</text>" "$1"' _ "$WORK/trains.svg"
run svg --reading compatible "$SAMPLE" -o "$WORK/compatible.svg"
expect_status 0 "svg of the sample in the compatible reading"
expect_true "the compatible reading's text objects give the layer too" \
  grep -qF '>NAPLPS sample page</text>' "$WORK/compatible.svg"

find_browser
if [ -z "$browser" ]; then
  echo "chromium is not installed: skipping the browser check"
  [ "$failed" -eq 0 ] && { echo "$passed passed, $failed failed"; exit 77; }
  finish
fi

# The SVG inline in a page whose script finds a word and copies the text layer.
{
  echo '<!doctype html><html><body>'
  sed '1{/^<?xml/d}' "$WORK/trains.svg"
  cat <<'HTML'
<pre id="got"></pre><script>
const found = window.find('timetable');
const selected = getSelection().toString();
const range = document.createRange();
range.selectNodeContents(document.getElementById('text'));
getSelection().removeAllRanges(); getSelection().addRange(range);
document.getElementById('got').textContent = 'found=' + found + ' selected=' + selected +
  ' copied=' + getSelection().toString().replace(/\s+/g, '|') + ':end';
</script></body></html>
HTML
} >"$WORK/page.html"
profile=$(mktemp -d)
flags=(--headless --dump-dom --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync "--user-data-dir=$profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 "$browser" "${flags[@]}" "file://$WORK/page.html" >"$WORK/dom.html" 2>"$WORK/browser.log"
rm -rf "$profile"
expect_true "chromium's find reaches a word of the page and a copy gives its words" \
  grep -qF 'found=true selected=timetable copied=Train|timetable|Platform|4:end' "$WORK/dom.html"
finish
