#!/usr/bin/env bash
# The JSON schemas in docs/schema/ hold for what nap writes: `nap objects` lines and
# `nap info --json` and `nap text --json` records (pictures, a file forced through, failures), checked with
# python3-jsonschema. Skips (77) when that module is missing.
source "$(dirname "$0")/lib.sh"

if ! python3 -c 'import jsonschema' 2>/dev/null; then
  echo "python3-jsonschema is not installed: skipping the schema check"
  exit 77
fi

cd "$WORK" || exit 1
cp "$SAMPLE" good.nap
printf '\x0f"Q\\ caf\xe9 \x01\x0e' >text.nap                        # a text run
printf '\x3c\x7f\x7f\x7f\x29\x40\x40\x48\x4f\x40\x40' >line.nap     # one white line
printf '\x89PNG\r\n\x1a\n' >png.nap
: >empty.nap

# check SCHEMA FILE WHAT: every line of FILE is valid against docs/schema/SCHEMA; prints the count.
check() {
  python3 - "$SRC/docs/schema/$1" "$2" <<'PY'
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
lines = open(sys.argv[2], encoding="utf-8").read().splitlines()
for n, line in enumerate(lines, 1):
    errors = list(validator.iter_errors(json.loads(line)))
    if errors:
        print("line %d: %s" % (n, errors[0].message), file=sys.stderr)
        sys.exit(1)
print(len(lines))
PY
}

# Cases: schema | nap arguments | lines wanted (at least).
cases=(
  "objects.schema.json | objects good.nap                          | 15"
  "objects.schema.json | objects text.nap line.nap                  | 2"
  "info.schema.json    | info --json good.nap text.nap line.nap     | 3"
  "info.schema.json    | info --json --size 300x200 good.nap        | 1"
  "info.schema.json    | info --json --force png.nap empty.nap      | 2"
  "info.schema.json    | info --json png.nap missing.nap good.nap   | 3"
  "check.schema.json   | check --json good.nap                      | 1"
  "check.schema.json   | check --json good.nap text.nap line.nap png.nap missing.nap | 6"
  "check.schema.json   | check --json --force png.nap empty.nap     | 3"
  "check.schema.json   | check --json --list good.nap text.nap      | 3"
  "info.schema.json    | info --json --reading compatible good.nap text.nap | 2"
  "text.schema.json    | text --json good.nap text.nap line.nap     | 3"
  "text.schema.json    | text --json --frames good.nap text.nap     | 2"
  "text.schema.json    | text --json --reading compatible good.nap text.nap | 2"
  "text.schema.json    | text --json missing.nap good.nap           | 2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r schema args want <<<"$c"
  schema=$(echo $schema); args=$(echo $args); want=$(echo $want)
  run $args
  got=$(check "$schema" "$WORK/stdout" 2>"$WORK/why")
  expect_true "$args follows $schema ($(cat "$WORK/why"))" [ "${got:-0}" -ge "$want" ]
done

# The schemas catch faults: a bare-number colour and a missing key are refused.
echo '{"type":2,"kind":"line","pen":{"style":"solid","width":1,"mode":1,"color":255},"points":[[0,0],[1,1]]}' >bad1
echo '{"file":"x","valid":true}' >bad2
expect_true "a bare-number colour fails the objects schema" bash -c "$(declare -f check); SRC='$SRC'; ! check objects.schema.json bad1 2>/dev/null"
echo '{"file":"x","reading":"faithful","bytes":1,"passed_over":0,"result":"clean","findings":[{"offset":0,"length":1,"rule":"no-such-rule","severity":"error","code":-1,"words":""}],"counts":{}}' >bad3
expect_true "an unknown rule fails the check schema" bash -c "$(declare -f check); SRC='$SRC'; ! check check.schema.json bad3 2>/dev/null"
expect_true "a record without its fields fails the info schema" bash -c "$(declare -f check); SRC='$SRC'; ! check info.schema.json bad2 2>/dev/null"

# The corpus, where it is present: every picture's record and objects follow the schemas.
corpus=$SRC/../shared/corpus
if [ -d "$corpus" ]; then
  files=("$corpus"/*.nap)
  "$NAP" info --json "${files[@]:0:60}" >corpus_info 2>/dev/null
  expect_true "info --json over 60 corpus files follows the schema" bash -c "$(declare -f check); SRC='$SRC'; [ \"\$(check info.schema.json corpus_info)\" -eq 60 ]"
  "$NAP" text --json --frames -j 4 "${files[@]}" >corpus_text 2>/dev/null
  expect_true "text --json --frames over the corpus follows the schema" bash -c "$(declare -f check); SRC='$SRC'; [ \"\$(check text.schema.json corpus_text)\" -eq ${#files[@]} ]"
  "$NAP" objects "${files[@]:0:20}" >corpus_objects 2>/dev/null
  "$NAP" check --json "${files[@]:0:60}" >corpus_check 2>/dev/null
  expect_true "check --json over 60 corpus files follows the schema" bash -c "$(declare -f check); SRC='$SRC'; [ \"\$(check check.schema.json corpus_check)\" -eq 61 ]"
  expect_true "objects over 20 corpus files follows the schema" bash -c "$(declare -f check); SRC='$SRC'; check objects.schema.json corpus_objects >/dev/null"
else
  echo "../shared/corpus is absent: skipping the corpus part"
fi
finish
