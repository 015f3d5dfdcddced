#!/usr/bin/env bash
# A desktop picture viewer opens a page under Xvfb, and a screenshot of its screen shows the
# picture: every main colour of nap's own render (5 % of the page or more) covers at least
# a third as much of the screen (a viewer fits the picture in its window, with margins).
#   viewer_test.sh NAP VIEWER build LOADER.so MIME.xml [PLUGINS]   the build tree's loaders
#   viewer_test.sh NAP VIEWER installed                           the installed packages
# VIEWER: eog (gdk-pixbuf) or gwenview (Qt 5). NAP_DESKTOP_SHOTS: a folder that keeps the
# screenshot (VIEWER.png) for people to look at.
NAP=${1:?usage: $0 NAP VIEWER build|installed [LOADER MIME [PLUGINS]]}
VIEWER=${2:?}
MODE=${3:?}
source "$(dirname "$0")/lib.sh"
need Xvfb xvfb
need xwd x11-apps
need "$VIEWER" "$VIEWER"
need dbus-run-session dbus

export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache
export XDG_RUNTIME_DIR=$WORK/run GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ "$MODE" = build ]; then
  private_desktop "${4:?}" "${5:?}"
  [ -n "${6:-}" ] && export QT_PLUGIN_PATH=$(realpath "$6")
fi

# The page: a corpus page of strong colours when the corpus is there, else the sample.
page=$SAMPLE
[ -f "$SHARED/corpus/1.nap" ] && page=$SHARED/corpus/1.nap
no_corpus_note
mkdir -p "$WORK/view" && cp "$page" "$WORK/view/page.nap"   # alone in its folder
reference "$NAP" "$page" 1024 768 "$WORK/ref.png" || fail "nap render failed"

# A private X server on a free display.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"; finish; exit; }
export DISPLAY=:$(cat "$WORK/display")
case "$VIEWER" in
  eog) args=(--new-instance --fullscreen "$WORK/view/page.nap") ;;
  # No window manager sizes a Qt window: it asks for the whole screen itself.
  *) args=(-qwindowgeometry 1024x768+0+0 --fullscreen "$WORK/view/page.nap") ;;
esac
# The viewer in a process group of its own, so that stopping it stops its bus and helpers.
start_viewer() {
  args[${#args[@]} - 1]=$1
  setsid timeout -k 5 120 dbus-run-session -- "$VIEWER" "${args[@]}" >"$WORK/viewer.log" 2>&1 &
  viewer=$!
}
stop_viewer() { kill -- -"$viewer" 2>/dev/null; wait "$viewer" 2>/dev/null; }
start_viewer "$WORK/view/page.nap"

# Screenshots until the picture shows (a time bound, not a timed assertion).
shown=0
for _ in $(seq "${NAP_VIEWER_TRIES:-60}"); do
  sleep 1
  kill -0 "$viewer" 2>/dev/null || break
  xwd -root -silent >"$WORK/shot.xwd" 2>/dev/null || continue
  python3 "$COMPARE" xwd "$WORK/shot.xwd" "$WORK/shot.png" 2>"$WORK/xwd.err" || continue
  python3 "$COMPARE" shows "$WORK/shot.png" "$WORK/ref.png" >"$WORK/shows" || continue
  if [ -s "$WORK/shows" ] && awk '$5 < $4 / 3 { bad = 1 } END { exit bad }' "$WORK/shows"; then
    shown=1
    break
  fi
done
if [ -n "${NAP_DESKTOP_SHOTS:-}" ] && [ -f "$WORK/shot.png" ]; then
  mkdir -p "$NAP_DESKTOP_SHOTS" && cp "$WORK/shot.png" "$NAP_DESKTOP_SHOTS/$VIEWER-$MODE.png"
  echo "screenshot: $NAP_DESKTOP_SHOTS/$VIEWER-$MODE.png"
fi
echo "main colours of $(basename "$page") (R G B, share of the page, share of the screen):"
sed 's/^/  /' "$WORK/shows" 2>/dev/null
if [ "$shown" = 1 ]; then pass; else
  fail "$VIEWER does not show the page"; sed 's/^/  viewer: /' "$WORK/viewer.log" | head -20
fi
[ "$shown" = 1 ] || sed 's/^/  /' "$WORK/xwd.err" 2>/dev/null
stop_viewer

# Text under a page's name: the viewer shows its error and stays up (no crash, no hang).
mkdir -p "$WORK/bad"
bad_inputs "$WORK/bad"
start_viewer "$WORK/bad/text.nap"
sleep "${NAP_VIEWER_SETTLE:-5}"
if kill -0 "$viewer" 2>/dev/null; then pass; else
  wait "$viewer"; fail "$VIEWER ended on text named .nap (exit $?)"
  sed 's/^/  viewer: /' "$WORK/viewer.log" | head -20
fi
if [ -n "${NAP_DESKTOP_SHOTS:-}" ] && xwd -root -silent >"$WORK/shot.xwd" 2>/dev/null &&
   python3 "$COMPARE" xwd "$WORK/shot.xwd" "$NAP_DESKTOP_SHOTS/$VIEWER-$MODE-text.png"; then
  echo "screenshot: $NAP_DESKTOP_SHOTS/$VIEWER-$MODE-text.png"
fi
stop_viewer
kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
finish
