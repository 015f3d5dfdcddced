#!/usr/bin/env bash
# Ctrl-C in a batch: the temporary outputs go, an "interrupted" summary is printed and the
# process ends with 128 + 2, also when a worker is blocked writing to a standard output that
# nobody reads (it holds the output's lock then). No time is asserted: the waits below only
# bound how long a broken build may hang the suite.
source "$(dirname "$0")/lib.sh"

in="$WORK/in"
mkdir -p "$in"
# Enough pictures that their "IN -> OUT" lines overflow a pipe's buffer (64 KiB).
printf '\x3c\x7f\x7f\x7f\x29\x40\x40\x48\x4f\x40\x40' >"$in/p-0000-with-a-long-name-to-fill-the-pipe-sooner.nap"
for i in $(seq 1 1499); do
  cp "$in/p-0000-with-a-long-name-to-fill-the-pipe-sooner.nap" \
     "$in/p-$(printf %04d "$i")-with-a-long-name-to-fill-the-pipe-sooner.nap"
done

mkfifo "$WORK/pipe"
exec 3<>"$WORK/pipe"          # held open for reading, never read
"$NAP" render "$in" -d "$WORK/out" --size 2x2 -j 2 >"$WORK/pipe" 2>"$WORK/stderr" &
pid=$!
# Wait until the batch stands still on the full pipe: its converted count stops growing
# (the outputs below OUTDIR stop appearing).
last=-1
for _ in $(seq 1 300); do
  sleep 0.1
  now=$(find "$WORK/out" -name '*.png' 2>/dev/null | wc -l)
  [ "$now" -gt 0 ] && [ "$now" = "$last" ] && break
  last=$now
done
expect_true "the batch is still running, blocked on its output" kill -0 "$pid"
kill -INT "$pid"
for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "the batch did not end on SIGINT while blocked on its output"
  kill -KILL "$pid"
fi
wait "$pid"
status=$?
exec 3<&-
expect_status 130 "interrupted batch"
expect_stderr "nap: interrupted: converted " "the interrupted summary"
expect_true "no temporary file left after the interrupt" no_leftovers "$WORK/out"
finish
