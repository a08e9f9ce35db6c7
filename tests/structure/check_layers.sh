#!/usr/bin/env bash
# Every layer knows only what lies below it: checked from the includes and from the names used.
set -uo pipefail
root=${1:?project root}
cd "$root"
failed=0
fail() { echo "$1"; failed=1; }

sources() { find "$@" -name '*.h' -o -name '*.cpp'; }
includes_of() { sources "$1" | xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' ; }

# The development database and the demo host do not know the plug-in.
hits=$(includes_of erp | grep -E '"(src/)?plugin/' || true)
[ -z "$hits" ] || fail "erp/ includes the plug-in:"$'\n'"$hits"

# The platform layers include nothing above them.
hits=$(includes_of src/platform | grep -E '"(src/)?(plugin|framework|json|reports|search|errors|webservices)/|"erp/' || true)
[ -z "$hits" ] || fail "src/platform/ includes a layer above it:"$'\n'"$hits"

# The platform layers name no ERP schema, table or routine.
hits=$(sources src/platform | xargs grep -HniE 'orvel|pkg_[a-z]|permissao_empresa|rastreabilidade|romaneio' || true)
[ -z "$hits" ] || fail "src/platform/ names the ERP:"$'\n'"$hits"

# Shipped code does not include test code.
hits=$(sources src erp tools | xargs grep -HnE '#[[:space:]]*include[[:space:]]*"(tests/|support/)' || true)
[ -z "$hits" ] || fail "shipped code includes test code:"$'\n'"$hits"

[ $failed -eq 0 ] && echo "layers: ok"
exit $failed
