#!/usr/bin/env bash
# The 32-bit Windows build, as CI runs it (step 6 of scripts/check.sh):
#   1. cross-builds napfilter.dll, corvane.dll, vextrel.dll and nap_host.exe into build/mingw/bin
#      (mingw-w64, warnings as errors);
#   2. checks the modules with i686-w64-mingw32-objdump -p: the filter exports exactly fltInfo
#      and fltLoad and imports every kernel operation by ordinal, the very ordinals noted in
#      platform/corvane.h and platform/vextrel.h, which the kernels' .def files export without
#      names; no module depends on a libstdc++, libgcc or thread-library DLL;
#   3. checks the version that each module carries (its version resource, and the filter's
#      "naplps_filter VERSION" text) against the build's version;
#   4. makes the archive build/mingw/naplps_filter-VERSION-win32.zip (the three DLLs and
#      nap_host.exe without debug information, LICENSE.txt, NOTICE.txt, README-hosts.txt) and
#      checks its listing;
#   5. runs the host test under wine through ctest (the wine prefix is made once, as a fixture);
#      where wine cannot start, ctest reports it skipped and the reason is printed.
# "windows/check.sh build" does step 1 only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw
bin=$build/bin
objdump=i686-w64-mingw32-objdump

# The toolchain is given to the first configure only; the cache keeps it.
toolchain=()
[ -f "$build/CMakeCache.txt" ] || toolchain=(--toolchain windows/mingw-i686.cmake)
cmake -S . -B "$build" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNAP_WERROR=ON >/dev/null
cmake --build "$build"
[ "${1:-}" = build ] && exit 0

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name ordinal, one a line, of the operations declared in a platform header.
header_ordinals() {
  awk '/NAP_CDECL [A-Za-z]+\(/ { match($0, /NAP_CDECL [A-Za-z]+\(/);
                                  name = substr($0, RSTART + 10, RLENGTH - 11) }
       name != "" && /\/\/ [0-9]+$/ { print name, $NF; name = "" }' "$1" | sort
}
# name ordinal of the NONAME exports in a module definition file.
def_ordinals() {
  awk '$3 == "NONAME" { sub("@", "", $2); print $1, $2 }' "$1" | sort
}
# The DLLs a module imports from, one a line.
imported_dlls() { "$objdump" -p "$1" | awk '/^\tDLL Name: / { print $3 }'; }
# The entries imported from one DLL: "<none> ordinal" for ordinal imports, else the name.
imports_from() {
  "$objdump" -p "$1" | awk -v dll="$2" '
    /^\tDLL Name: / { inside = ($3 == dll); next }
    inside && /^\tvma:/ { next }
    inside && NF == 0 { inside = 0 }
    inside && NF >= 3 { print ($3 == "<none>" ? "<none> " $2 : $3) }'
}
# Exported names with their ordinals: "name ordinal".
exported_names() {
  "$objdump" -p "$1" | awk '
    /^Ordinal Base/ { base = $3 }
    /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
    inside && NF == 0 { inside = 0 }
    inside { gsub(/[\[\]]/, " "); print $2, $1 + base }' | sort -u
}
# Every ordinal the module exports (with or without a name).
exported_ordinals() {
  "$objdump" -p "$1" | awk '
    /^Export Address Table/ { inside = 1; next }
    inside && NF == 0 { inside = 0 }
    inside && / Export RVA$/ && $(NF - 2) != "0" { sub(/.*\+base\[ */, ""); sub(/\].*/, ""); print }' |
    sort -n
}

echo "== ordinals: platform headers against the module definitions"
for kernel in corvane vextrel; do
  if ! diff <(header_ordinals "platform/$kernel.h") <(def_ordinals "windows/$kernel.def"); then
    fail "windows/$kernel.def differs from the ordinals in platform/$kernel.h"
  fi
done

echo "== napfilter.dll exports"
exports=$(exported_names "$bin/napfilter.dll" | awk '{ print $1 }' | tr '\n' ' ')
echo "   $exports"
[ "$exports" = "fltInfo fltLoad " ] || fail "the filter must export exactly fltInfo and fltLoad"

for module in napfilter.dll corvane.dll vextrel.dll nap_host.exe; do
  dlls=$(imported_dlls "$bin/$module" | tr '\n' ' ')
  echo "== $module imports from: $dlls"
  for dll in $dlls; do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | gdi32.dll | user32.dll) ;;
      corvane.dll | vextrel.dll | napfilter.dll) ;;
      *) fail "$module depends on $dll (only the kernels and Windows system DLLs are allowed)" ;;
    esac
  done
done

for kernel in corvane vextrel; do
  imports=$(imports_from "$bin/napfilter.dll" "$kernel.dll")
  named=$(grep -v '^<none> ' <<<"$imports" || true)
  [ -z "$named" ] || fail "the filter imports from $kernel.dll by name: $(echo $named)"
  got=$(awk '{ print $2 }' <<<"$imports" | sort -n | tr '\n' ' ')
  want=$(header_ordinals "platform/$kernel.h" | awk '{ print $2 }' | sort -n | tr '\n' ' ')
  echo "   from $kernel.dll by ordinal: $got"
  [ "$got" = "$want" ] || fail "ordinals imported from $kernel.dll are not those of platform/$kernel.h ($want)"

  echo "== $kernel.dll exports"
  ordinals=$(exported_ordinals "$bin/$kernel.dll" | tr '\n' ' ')
  names=$(exported_names "$bin/$kernel.dll")
  echo "   ordinals: $ordinals"
  echo "   by name: $(awk '{ printf "%s@%s ", $1, $2 }' <<<"$names")"
  for ordinal in $want; do
    [[ " $ordinals " == *" $ordinal "* ]] || fail "$kernel.dll does not export ordinal $ordinal"
  done
  low=$(awk '$2 < 1000 { print $1 }' <<<"$names")
  # A host function missing from the .def gets a free low ordinal from the linker.
  [ -z "$low" ] || fail "$kernel.dll exports by name below ordinal 1000: $(echo $low)" \
    "(give each its own ordinal from 1000 on in windows/$kernel.def)"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures module check(s) failed"
  exit 1
fi
echo "module checks passed"

version=$(cat "$build/version/nap_version.txt")
# "MAJOR.MINOR.PATCH.BUILD" of a module's fixed file version (VS_FIXEDFILEINFO, after its
# signature 0xFEEF04BD: the structure version, then the file version's high and low words).
fixed_file_version() {
  python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack("<II", data[at + 8:at + 16]) if at >= 0 else (0, 0)
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}" if at >= 0 else "none")' "$1"
}
echo "== versions (the build's: $version)"
numbers=$(awk '/#define NAP_VERSION_(MAJOR|MINOR|PATCH|BUILD)/ {
                 printf "%s%s", sep, $3; sep = "." }' "$build/version/nap_version.h")
for module in napfilter.dll corvane.dll vextrel.dll nap_host.exe; do
  got=$(fixed_file_version "$bin/$module")
  echo "   $module: $got, $(strings -el "$bin/$module" | grep -A1 -x ProductVersion | tail -1)"
  [ "$got" = "$numbers" ] || fail "$module has the file version $got, not $numbers"
  strings -el "$bin/$module" | grep -qxF "$version" ||
    fail "$module's version resource does not name $version"
done
# (strings may join the text to the bytes before it: compare its end)
strings "$bin/napfilter.dll" | awk -v want="naplps_filter $version" '
  substr($0, length($0) - length(want) + 1) == want { found = 1 } END { exit !found }' ||
  fail "napfilter.dll does not carry 'naplps_filter $version'"

echo "== archive"
name=naplps_filter-$version-win32
archive=$(pwd)/$build/$name.zip
stage=$build/archive/$name
rm -rf "$build/archive" "$build"/naplps_filter-*-win32.zip
mkdir -p "$stage"
for module in napfilter.dll corvane.dll vextrel.dll nap_host.exe; do
  i686-w64-mingw32-strip --strip-debug -o "$stage/$module" "$bin/$module"
done
# Text files with Windows line ends.
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' NOTICE >"$stage/NOTICE.txt"
sed 's/$/\r/' windows/README-hosts.txt >"$stage/README-hosts.txt"
(cd "$build/archive" && zip -q -r -X "$archive" "$name")
listed=$(unzip -Z1 "$archive" | sort)
want=$(printf "$name/%s\n" "" LICENSE.txt NOTICE.txt README-hosts.txt corvane.dll nap_host.exe \
  napfilter.dll vextrel.dll | sort)
unzip -l "$archive" | sed 's/^/   /'
[ "$listed" = "$want" ] || fail "the archive holds other than the DLLs, nap_host.exe and the texts"
unzip -tq "$archive" >/dev/null || fail "the archive does not test whole"
if [ "$failures" -gt 0 ]; then
  echo "$failures version or archive check(s) failed"
  exit 1
fi

echo "== host test under wine"
rm -f "$build/host_test.log"
ctest --test-dir "$build/windows" --output-on-failure
if [ -f "$build/wine-unavailable.txt" ]; then
  echo "host test SKIPPED: $(cat "$build/wine-unavailable.txt")"
elif [ -f "$build/host_test.log" ]; then
  sed 's/^/   /' "$build/host_test.log"
fi
