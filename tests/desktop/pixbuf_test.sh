#!/usr/bin/env bash
# The gdk-pixbuf loader in gdk-pixbuf's own programs:
#   pixbuf_test.sh NAP PIXBUF_READ build LOADER.so MIME.xml   the build tree's module, through
#                                   a private loaders cache and a private MIME database
#   pixbuf_test.sh NAP PIXBUF_READ installed                   the installed packages' files
# gdk-pixbuf-query-loaders lists the module; gdk-pixbuf-thumbnailer -s 256 thumbnails agree
# with nap render at 256 x 192; a page without extension is known by its magic and no PNG,
# text or ELF file is taken for one; bad input fails cleanly (the reader under valgrind).
NAP=${1:?usage: $0 NAP PIXBUF_READ build|installed [LOADER MIME]}
READ=${2:?}
MODE=${3:?}
source "$(dirname "$0")/lib.sh"
need gdk-pixbuf-thumbnailer libgdk-pixbuf2.0-bin
[ -x "$QUERY" ] || skip "no $QUERY"
no_corpus_note

if [ "$MODE" = build ]; then
  LOADER=$(realpath "${4:?}")
  private_desktop "$LOADER" "${5:?}"
  export XDG_DATA_HOME=$WORK/home
  listing=$(bounded 60 "$QUERY" "$LOADER" 2>&1)
  THUMBNAILER=$SRC/plugins/gdk-pixbuf/naplps.thumbnailer
else
  LOADER=$SYSTEM_LOADERS/libpixbufloader-naplps.so
  [ -f "$LOADER" ] || fail "no installed module $LOADER"
  listing=$(cat "$SYSTEM_LOADERS/../loaders.cache")
  THUMBNAILER=/usr/share/thumbnailers/naplps.thumbnailer
fi

# The module as gdk-pixbuf lists it: its file, name, type and extension.
for want in "\"$LOADER\"" '"naplps"' '"image/naplps"' '"nap"'; do
  if grep -qF -- "$want" <<<"$listing"; then pass; else fail "the loaders list lacks $want"; fi
done

# The loader's signature is the MIME entry's magic, opening for opening.
if [ "$MODE" = build ]; then
  echo "$listing" >"$WORK/listing"
  python3 - "${5:?}" "$WORK/listing" <<'PY' && pass || fail "the loader's signature and the MIME magic differ"
import re, sys
xml = open(sys.argv[1]).read()
magic = {bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-fA-F]{2})", v))
         for v in re.findall(r'<match type="string" offset="0" value="([^"]*)"', xml)}
listed = set()
for line in open(sys.argv[2], encoding="latin-1"):
    m = re.match(r'^"((?:[^"\\]|\\.)*)" "" \d+$', line.strip())
    if m:
        listed.add(m.group(1).encode("latin-1").decode("unicode_escape").encode("latin-1"))
if magic != listed:
    print("MIME magic:", sorted(magic), "loader:", sorted(listed))
    sys.exit(1)
PY
fi

# Thumbnails of pages as file managers make them, against nap's own render.
mapfile -t pages < <( { echo "$SAMPLE"; corpus_pages "${NAP_DESKTOP_PAGES:-24}"; } )
elapsed=0
for page in "${pages[@]}"; do
  name=$(basename "$page")
  reference "$NAP" "$page" 256 192 "$WORK/ref.png" || { fail "$name: nap render failed"; continue; }
  start=$(date +%s%N)
  if bounded 60 gdk-pixbuf-thumbnailer -s 256 "$page" "$WORK/thumb.png" 2>"$WORK/err"; then
    elapsed=$((elapsed + $(date +%s%N) - start))
    expect_agree "$name thumbnail" "$WORK/thumb.png" "$WORK/ref.png"
  else
    fail "$name: gdk-pixbuf-thumbnailer failed: $(head -c 300 "$WORK/err")"
  fi
done
agreement_summary "gdk-pixbuf-thumbnailer -s 256 ($MODE)"
echo "thumbnail time: $((elapsed / 1000 / ${#pages[@]})) us a page (process included), ${#pages[@]} pages"

# Other sizes that file managers ask for (normal, large, x-large): drawn at each, 4:3.
for side in 128 512 1024; do
  if bounded 60 gdk-pixbuf-thumbnailer -s "$side" "$SAMPLE" "$WORK/thumb.png" 2>"$WORK/err"; then
    reference "$NAP" "$SAMPLE" "$side" $((side * 3 / 4)) "$WORK/ref.png"
    expect_agree "a thumbnail at $side" "$WORK/thumb.png" "$WORK/ref.png"
  else
    fail "no thumbnail at $side: $(head -c 300 "$WORK/err")"
  fi
done
rm -f "$WORK/agreement"

# The thumbnailer entry as a file manager runs it: its command for image/naplps, with the
# size, the page's URI and the output put in.
if grep -qx 'MimeType=image/naplps;' "$THUMBNAILER"; then pass; else
  fail "$THUMBNAILER does not name image/naplps"
fi
command=$(sed -n 's/^Exec=//p' "$THUMBNAILER")
command=${command//%s/256}
command=${command//%u/file:\/\/$SAMPLE}
command=${command//%o/$WORK\/entry.png}
read -ra command <<<"$command"
if bounded 60 "${command[@]}" 2>"$WORK/err" && [ -s "$WORK/entry.png" ]; then
  reference "$NAP" "$SAMPLE" 256 192 "$WORK/ref.png"
  expect_agree "the thumbnailer entry's command" "$WORK/entry.png" "$WORK/ref.png"
else
  fail "the thumbnailer entry's command (${command[*]}) failed: $(head -c 300 "$WORK/err")"
fi
rm -f "$WORK/agreement"

# Pages without extension, known by their openings alone (one page of each).
while read -r page; do
  name=$(basename "$page")
  cp "$page" "$WORK/no-extension"
  if bounded 60 gdk-pixbuf-thumbnailer -s 256 "$WORK/no-extension" "$WORK/thumb.png" 2>"$WORK/err"; then
    reference "$NAP" "$page" 256 192 "$WORK/ref.png"
    expect_agree "$name without extension" "$WORK/thumb.png" "$WORK/ref.png"
  else
    fail "$name without extension is not thumbnailed: $(head -c 300 "$WORK/err")"
  fi
done < <(first_of_openings)
agreement_summary "pages without extension"

# The magic: corpus pages without their names; PNG, text and ELF files never.
mkdir -p "$WORK/bare"
i=0
for page in "$SHARED"/corpus/*.nap; do
  [ -f "$page" ] && cp "$page" "$WORK/bare/$((i++))"
done
if [ "$i" -gt 0 ]; then
  known=$("$READ" --type "$WORK"/bare/* | grep -c ' image/naplps$')
  echo "magic: $known of $i corpus pages without extension known as image/naplps"
  if [ "$known" -ge $((i * 9 / 10)) ]; then pass; else fail "the magic knows only $known of $i pages"; fi
fi
mapfile -t others < <( { find /usr/share/icons /usr/share/pixmaps -name '*.png' 2>/dev/null | head -300
  find /usr/share/doc -name 'copyright' 2>/dev/null | head -300
  find /usr/share/common-licenses /etc -maxdepth 1 -type f 2>/dev/null | head -100
  find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f 2>/dev/null | head -300; } )
wrong=$("$READ" --type "${others[@]}" | grep ' image/naplps$' || true)
echo "magic: ${#others[@]} PNG, text and ELF files tried"
if [ -z "$wrong" ]; then pass; else fail "taken for NAPLPS: $wrong"; fi

# Bad input: a clean error, or the drawn part of a cut page; never a crash, a leak or a hang.
bad_inputs "$WORK"
for page in empty text random truncated; do
  status=0
  bounded 60 gdk-pixbuf-thumbnailer -s 256 "$WORK/$page.nap" "$WORK/$page.png" >/dev/null 2>&1 ||
    status=$?
  if [ "$status" -lt 124 ]; then pass; else fail "gdk-pixbuf-thumbnailer on $page: exit $status"; fi
done
if command -v valgrind >/dev/null; then
  bounded 600 valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
    --suppressions="$HERE/valgrind.supp" \
    --show-leak-kinds=definite "$READ" 256 192 "$WORK" "$WORK"/empty.nap "$WORK"/text.nap "$WORK"/random.nap \
    "$WORK"/truncated.nap "$SAMPLE" >"$WORK/read.out" 2>"$WORK/valgrind.err"
  status=$?
  if [ "$status" -eq 1 ]; then pass; else
    fail "the reader under valgrind: exit $status"; head -40 "$WORK/valgrind.err"
  fi
  sed 's/^/  /' "$WORK/read.out"
  grep -qE "^error empty.nap: " "$WORK/read.out" && pass || fail "an empty file is not refused"
  grep -qF "error text.nap: Cannot show this NAPLPS picture: not a NAPLPS picture (looks like text)" \
    "$WORK/read.out" && pass || fail "text named .nap is not refused in our words"
  grep -qE "^ok sample.nap naplps 256x192$" "$WORK/read.out" && pass ||
    fail "sample.nap is not read at 256x192"
  grep -qE "^(ok|error) (random|truncated).nap" "$WORK/read.out" && pass ||
    fail "no answer for the random or the truncated page"
else
  echo "note: valgrind is not installed: the leak check is skipped"
fi
finish
