#!/usr/bin/env bash
# The peak memory of `nap text -j 4` over ../shared/corpus (the end's words as text, and every
# frame's as JSON): each whole process under 300 MB. A figure, not a timing; skips (77) when
# the corpus is absent.
nap=${1:?usage: $0 PATH/TO/nap}
corpus=${NAP_CORPUS:-$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus}
[ -d "$corpus" ] || { echo "$corpus is absent: skipping"; exit 77; }
status=0
for args in "text -j 4" "text -j 4 --json --frames"; do
  python3 - "$nap" "$corpus" $args <<'PY' || status=1
import resource, subprocess, sys
nap, corpus, args = sys.argv[1], sys.argv[2], sys.argv[3:]
run = subprocess.run([nap] + args + [corpus], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024   # kilobytes on Linux
print("nap %s over the corpus: exit %d, peak %.0f MB (ceiling 300 MB)" % (" ".join(args), run.returncode, peak))
sys.exit(0 if run.returncode in (0, 1) and peak < 300 else 1)
PY
done
exit $status
