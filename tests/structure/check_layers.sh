#!/usr/bin/env bash
# Every layer knows only what lies below it: checked from the includes and from the names used.
set -uo pipefail
root=${1:?project root}
cd "$root"
failed=0
fail() { echo "$1"; failed=1; }

sources() { find "$@" \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null; }
includes_of() { sources "$@" | xargs -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' ; }

# The development database and the demo host do not know the plug-in.
hits=$(includes_of erp | grep -E '"(src/)?plugin/' || true)
[ -z "$hits" ] || fail "erp/ includes the plug-in:"$'\n'"$hits"

# The plug-in folder is only the entry points and the wiring: nothing but the plug-in and its own
# tests includes it, and only the plug-in sets its long-lived objects' references.
hits=$(includes_of src erp tools bench tests fuzz | grep -vE '^(src|tests)/plugin/' | grep -E '"(src/)?plugin/' || true)
[ -z "$hits" ] || fail "only src/plugin/ and tests/plugin/ may include the plug-in:"$'\n'"$hits"
hits=$(sources src erp tools bench tests fuzz | grep -v '^src/plugin/' \
    | xargs -r grep -HnE '\bplugin::[A-Za-z_][A-Za-z0-9_]*[[:space:]]*=([^=]|$)' || true)
[ -z "$hits" ] || fail "a plug-in global is set outside src/plugin/:"$'\n'"$hits"

# The session layer (own connection, lookups, the database's name) stands on the platform alone.
hits=$(includes_of src/session | grep -E '"(src/)?(plugin|framework|json|reports|search|errors|webservices)/|"erp/' || true)
[ -z "$hits" ] || fail "src/session/ includes a layer above it:"$'\n'"$hits"

# The platform layers include nothing above them.
hits=$(includes_of src/platform | grep -E '"(src/)?(plugin|session|framework|json|reports|search|errors|webservices)/|"erp/' || true)
[ -z "$hits" ] || fail "src/platform/ includes a layer above it:"$'\n'"$hits"

# The platform layers name no ERP schema, table or routine.
hits=$(sources src/platform | xargs grep -HniE 'orvel|pkg_[a-z]|permissao_empresa|rastreabilidade|romaneio' || true)
[ -z "$hits" ] || fail "src/platform/ names the ERP:"$'\n'"$hits"

# Shipped code does not include test code.
hits=$(sources src erp tools | xargs grep -HnE '#[[:space:]]*include[[:space:]]*"(tests/|support/)' || true)
[ -z "$hits" ] || fail "shipped code includes test code:"$'\n'"$hits"

[ $failed -eq 0 ] && echo "layers: ok"
exit $failed
