#!/usr/bin/env bash
# The gallery finds pages by their words: each picture's alt text and caption carry the words
# on its screen, and in a real headless chromium, typing a word of one page into the search
# box (one input event a character, as typing gives) leaves that page's thumbnail and hides
# the others; clearing the box shows all again. Pages of ../shared/corpus join where present.
# Skips (77) without chromium, once the page's own checks have passed.
source "$(dirname "$0")/lib.sh"

in="$WORK/pages"
mkdir -p "$in"
printf '\x0fWeather forecast\r\nSunny and mild' >"$in/weather.nap"
printf '\x0fTrain timetable\r\nPlatform 4' >"$in/trains.nap"
printf '\x0fCaf\x19\x42e menu' >"$in/menu.nap"            # G2's acute on the e: Café
cp "$SAMPLE" "$in/sample.nap"
corpus=$SRC/../shared/corpus
for f in Anthony_Wetzel__UNITED4 Ads_From_Preview_Disks__ford-ad bull; do
  [ -f "$corpus/$f.nap" ] && cp "$corpus/$f.nap" "$in/"
done
pages=$(ls "$in" | wc -l)

run gallery -q -j 4 "$in" -o "$WORK/gallery"
expect_status 0 "gallery of pages with words"
page=$WORK/gallery/index.html
expect_true "the alt text carries the page's words" grep -qF 'alt="weather.nap: Weather forecast Sunny and mild"' "$page"
expect_true "the caption carries them too" grep -qF '<span class="words">Train timetable Platform 4</span>' "$page"
expect_true "an accent of G2 is composed in the words" grep -qF 'Café menu' "$page"
expect_true "the search box is on the page" grep -qF 'id="search"' "$page"

find_browser
if [ -z "$browser" ]; then
  echo "chromium is not installed: skipping the browser check"
  [ "$failed" -eq 0 ] && { echo "$passed passed, $failed failed"; exit 77; }
  finish
fi

# search WORD OUT: the page with a script that types WORD into the box a character at a time,
# then notes which figures are left, dumped by chromium into OUT.
search() {
  local word=$1 out=$2 probe="$WORK/gallery/probe.html" profile
  cat >"$WORK/gallery/probe.js" <<JS
(function () {
  var box = document.getElementById('search'), word = '$word', i = 0;
  function key() {
    if (i < word.length) {
      box.value += word[i++];
      box.dispatchEvent(new InputEvent('input', {bubbles: true, data: word[i - 1], inputType: 'insertText'}));
      setTimeout(key, 20);
      return;
    }
    var left = [];
    document.querySelectorAll('figure').forEach(function (f) {
      if (!f.hidden && getComputedStyle(f).display !== 'none') left.push(f.querySelector('img').getAttribute('src'));
    });
    var p = document.createElement('pre');
    p.id = 'left';
    p.textContent = 'left:' + left.join(',') + ':end';
    document.body.appendChild(p);
  }
  key();
})();
JS
  sed 's#</body>#<script src="probe.js"></script></body>#' "$page" >"$probe"
  profile=$(mktemp -d)
  local flags=(--headless --dump-dom --virtual-time-budget=5000 --disable-gpu --no-first-run
               --disable-background-networking --disable-component-update --disable-sync
               "--user-data-dir=$profile")
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  timeout 120 "$browser" "${flags[@]}" "file://$probe" >"$out" 2>>"$WORK/browser.log"
  rm -rf "$profile"
  grep -o 'left:[^<]*:end' "$out"
}

# Cases: word typed | the thumbnails left (comma-separated, in page order).
cases=(
  "timetable | thumbs/trains.png"
  "SUNNY     | thumbs/weather.png"
  "café      | thumbs/menu.png"
  "sample pa | thumbs/sample.png"
  "zebra     | "
)
[ -f "$in/Anthony_Wetzel__UNITED4.nap" ] && cases+=("friendly skies | thumbs/Anthony_Wetzel__UNITED4.png")
[ -f "$in/Ads_From_Preview_Disks__ford-ad.nap" ] && cases+=("dealer locator | thumbs/Ads_From_Preview_Disks__ford-ad.png")
for c in "${cases[@]}"; do
  IFS='|' read -r word want <<<"$c"
  word=$(echo $word); want=$(echo $want)
  got=$(search "$word" "$WORK/dom.html")
  expect_true "typing '$word' leaves [$want] (got $got)" [ "$got" = "left:$want:end" ]
done
got=$(search "" "$WORK/dom.html")
expect_true "an empty box shows all $pages pages" [ "$(echo "$got" | tr ',' '\n' | grep -c png)" -eq "$pages" ]
finish
