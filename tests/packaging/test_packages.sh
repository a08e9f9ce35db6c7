#!/usr/bin/env bash
# The Debian packages, made from the build folder by scripts/package (lintian without errors),
# unpacked into a throw-away root with dpkg-deb -x: the programs run from there and find the plug-in
# and their libraries without the build folder (RUNPATH $ORIGIN only), write the demo shipment's
# report, and the host loads the installed plug-in.
#   test_packages.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$src/scripts/package" --no-build --build-dir "$build" --out "$work/debs" > "$work/package.log" 2>&1 \
  || { cat "$work/package.log"; fail "scripts/package"; }
cat "$work/package.log"
debs=("$work"/debs/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "three packages expected, got ${#debs[@]}"

# What each package declares it needs. (Outputs are read whole before grep -q looks at them: with
# pipefail, a writer cut off by grep's early exit would fail the check.)
depends() { dpkg-deb -f "$work"/debs/"$1"_*.deb Depends; }
plugin_depends=$(depends r206-plugin)
grep -q 'libqt6widgets6' <<<"$plugin_depends" || fail "r206-plugin does not depend on Qt Widgets: $plugin_depends"
grep -q 'libhpdf-2.3.0' <<<"$plugin_depends" || fail "r206-plugin does not depend on libharu"
grep -q 'libcups2' <<<"$plugin_depends" || fail "r206-plugin does not depend on libcups2"
grep -q 'r206-plugin (= ' <<<"$(depends r206-tools)" || fail "r206-tools does not depend on r206-plugin"
grep -q 'r206-plugin (= ' <<<"$(depends r206-demo-host)" || fail "r206-demo-host does not depend on r206-plugin"

install=$work/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$install"; done
usr=$install/usr
for f in bin/r206 bin/erp-db bin/ws-catalogue bin/erp-host lib/r206/libr206plugin.so lib/r206/libr206sqlite.so \
         lib/r206/libr206printsupport.so share/man/man1/r206.1.gz share/man/man1/erp-db.1.gz \
         share/man/man1/ws-catalogue.1.gz share/applications/r206-erp-host.desktop; do
  [ -e "$usr/$f" ] || fail "$f not installed"
done

# Every ELF file searches only its own folder besides the system's: nothing of the build folder.
for f in "$usr"/lib/r206/*; do
  runpath=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  case "$runpath" in
    ''|'$ORIGIN') ;;
    *) fail "$(basename "$f") searches $runpath" ;;
  esac
  loads=$(ldd "$f")
  if grep -q "$build" <<<"$loads"; then fail "$(basename "$f") loads from the build folder"; fi
  if grep -q 'not found' <<<"$loads"; then fail "$(basename "$f"): $(grep 'not found' <<<"$loads")"; fi
done
grep -q "$usr/lib/r206/libplatformdb.so" <<<"$(ldd "$usr/lib/r206/r206")" || fail "r206 does not load the installed libplatformdb"

export R206_SETTINGS=$work/settings.ini QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$work/runtime"
"$usr/bin/r206" --help > "$work/help.txt" || fail "r206 --help"
grep -q 'r206 pdf' "$work/help.txt" || fail "r206 --help does not tell of pdf"
"$usr/bin/erp-db" init "$work/db" --seed demo > /dev/null || fail "erp-db init"
"$usr/bin/r206" pdf --db "$work/db" --company 1 --shipment 1001 --number RT-1 --archival --out "$work/r206-1001.pdf" \
  || fail "r206 pdf"
text=$(pdftotext "$work/r206-1001.pdf" -)
grep -q 'ANEXO V' <<< "$text" || fail "the annex's title is not in the PDF"
grep -q 'Produto 1: ' <<< "$text" || fail "no product heading in the PDF"
grep -q '^Title: *Relatório de Rastreabilidade nº RT-1 — Romaneio 1001$' <<<"$(pdfinfo "$work/r206-1001.pdf")" \
  || fail "the PDF's title: $(pdfinfo "$work/r206-1001.pdf" | grep Title)"
smoke=$("$usr/bin/erp-host" --db "$work/db" --smoke 2>&1) || fail "erp-host --smoke: $smoke"
echo "$smoke"
echo "packages install and run from $install"
