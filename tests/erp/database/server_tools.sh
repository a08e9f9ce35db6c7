#!/usr/bin/env bash
# The programs as a user runs them against a server alias (the private test cluster), each answer
# held against the same program on the development folder the server database was made from:
# erp-db generate (the same shipment in both), r206 rows (the same rows; rows equal in the query's
# ORDER BY may come in another order), r206 pdf (the same pages and lines), r206 xlsx (the same rows),
# erp-host --smoke, erp-db sql, and erp-db generate refused on an alias that is no development server.
#   server_tools.sh BIN_DIR CLUSTER_DIR PSQLODBC_DRIVER
set -euo pipefail
bin=$1
cluster=$2
driver=$3
[ -f "$cluster/cluster.env" ] || { echo "no test cluster in $cluster (pg_cluster_start skipped)"; exit 77; }
[ -f "$driver" ] || { echo "PostgreSQL's ODBC driver $driver is not installed"; exit 77; }
# shellcheck disable=SC1091
. "$cluster/cluster.env"
work=$(mktemp -d)
database=r206_tools_$$
cleanup() {
  "$PGBIN/psql" -h "$PGHOST" -p "$PGPORT" -U postgres -d postgres -qc "DROP DATABASE IF EXISTS $database WITH (FORCE)" \
    >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export R206_SETTINGS=$work/settings.ini
export QT_QPA_PLATFORM=offscreen
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$bin/erp-db" init "$work/dev" --seed demo >/dev/null
generated=$("$bin/erp-db" generate "$work/dev" --boxes 3000 | tail -n 1 | cut -f2)
"$bin/erp-db" init --server "Driver=$driver;Servername=$PGHOST;Port=$PGPORT;Database=postgres;UID=postgres" \
  --database "$database" --alias ORVEL_PG --from "$work/dev" >"$work/init.out"
dev=$work/dev

# Generated on the server as into the folder it was made from: the same shipment, the same rows.
on_folder=$("$bin/erp-db" generate "$dev" --boxes 400 | tail -n 1)
on_server=$("$bin/erp-db" generate ORVEL_PG --boxes 400 | tail -n 1)
[ "$on_folder" = "$on_server" ] || fail "generate: $on_folder in the folder, $on_server on the server"
generated_again=$(cut -f2 <<<"$on_server")

for shipment in 1001 1004 "$generated" "$generated_again"; do
  company=$("$bin/erp-db" sql "$dev" \
    "select codigo_empresa from orvel_ven.romaneio where sequencial_romaneio = :s" --param "s=$shipment" | tail -n 1)
  for place in "$dev" ORVEL_PG; do
    tag=$([ "$place" = ORVEL_PG ] && echo server || echo folder)
    "$bin/r206" rows --db "$place" --company "$company" --shipment "$shipment" >"$work/rows-$tag"
    "$bin/r206" pdf --db "$place" --company "$company" --shipment "$shipment" --number RT-1 --issued 18/12/2026 \
      --certificate "CSI 1" --out "$work/$tag.pdf" >/dev/null
    pdftotext -layout "$work/$tag.pdf" - | sort >"$work/text-$tag"
    pdfinfo "$work/$tag.pdf" | sed -n 's/^Pages: *//p' >"$work/pages-$tag"
    "$bin/r206" xlsx --db "$place" --company "$company" --shipment "$shipment" --out "$work/$tag.xlsx" >/dev/null
    unzip -p "$work/$tag.xlsx" xl/worksheets/sheet1.xml | grep -o '<row ' | wc -l >"$work/xlsx-rows-$tag"
  done
  before=$failures
  lines=$(wc -l <"$work/rows-server")
  [ "$lines" -gt 1 ] || fail "shipment $shipment: no rows on the server"
  cmp -s <(sort "$work/rows-folder") <(sort "$work/rows-server") || fail "shipment $shipment: other rows on the server"
  cmp -s "$work/pages-folder" "$work/pages-server" || fail "shipment $shipment: other page count on the server"
  cmp -s "$work/text-folder" "$work/text-server" || fail "shipment $shipment: other report lines on the server"
  cmp -s "$work/xlsx-rows-folder" "$work/xlsx-rows-server" || fail "shipment $shipment: other spreadsheet rows"
  [ "$failures" -ne "$before" ] ||
    echo "shipment $shipment of company $company: $((lines - 1)) rows, $(cat "$work/pages-server") pages, alike"
done

smoke=$("$bin/erp-host" --db ORVEL_PG --smoke 2>&1) || fail "erp-host --smoke on the server: $smoke"
grep -qx "company: 1" <<<"$smoke" || fail "erp-host --smoke on the server chose no company: $smoke"
grep -qx "bde rows left: no" <<<"$smoke" || fail "erp-host --smoke left session rows: $smoke"

# Made-up shipments never go into an ERP's own database (an alias whose statements go as written).
printf '\n[odbc ERP_PROD]\nconnection=Driver=%s;Servername=%s;Port=%s;Database=%s\n' \
  "$driver" "$PGHOST" "$PGPORT" "$database" >>"$R206_SETTINGS"
if refusal=$("$bin/erp-db" generate ERP_PROD --boxes 10 2>&1); then
  fail "erp-db generate wrote into an ERP's own database"
fi
grep -q "no development server" <<<"$refusal" || fail "erp-db generate's refusal does not say why: $refusal"
[ "$("$bin/erp-db" sql ORVEL_PG "select count(*) from orvel_ven.romaneio" | tail -n 1)" = \
  "$("$bin/erp-db" sql "$dev" "select count(*) from orvel_ven.romaneio" | tail -n 1)" ] ||
  fail "the refused generation left shipments behind"

# Nothing secret in what the programs printed or in the settings' neighbours.
password=$(sed -n 's/^password=//p' "$R206_SETTINGS")
role=$(sed -n 's/^role_password=//p' "$R206_SETTINGS")
printed=$(printf '%s\n' "$smoke" "$refusal"; cat "$work/init.out")
if grep -qF -e "$password" -e "$role" <<<"$printed"; then
  fail "a secret was printed"
fi
[ "$(stat -c %a "$R206_SETTINGS")" = 600 ] || fail "settings file readable by others"

[ "$failures" -eq 0 ] || exit 1
echo "all alike"
