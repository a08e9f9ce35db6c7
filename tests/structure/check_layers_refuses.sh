#!/usr/bin/env bash
# The layer check refuses what it is there to refuse: a small clean tree passes it, and the same tree
# with one planted line fails it, case by case.
set -uo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree that keeps every rule, with one include of each allowed kind.
clean_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"/{src/{platform/db,session,search,reports/r206,plugin},erp/host,tools/r206,tests/{plugin,reports/r206},bench/x}
    cd "$work/tree"
    echo '#include "platform/db/Query.h"' > src/session/Lookups.cpp
    echo '#include "session/Lookups.h"' > src/reports/r206/Window.cpp
    echo '#include "search/PesquisaGlobal5.h"' >> src/reports/r206/Window.cpp
    printf '#include "LongLivedObjects.h"\n#include "reports/r206/Window.h"\n' > src/plugin/Exports.cpp
    echo 'plugin::F_PesquisaGlobal5 = nullptr;' >> src/plugin/Exports.cpp
    echo '#include "plugin/PluginRuntime.h"' > tests/plugin/PluginFixture.h
    echo '#include "session/OwnConnection.h"' > tools/r206/main.cpp
    echo 'if (plugin::released() == true) {}' > tests/plugin/tst_x.cpp
}

# file | planted line | what the check must say
cases=(
    "src/reports/r206/Window.cpp|#include \"plugin/LongLivedObjects.h\"|only src/plugin/"
    "src/errors/Erro.cpp|#include \"src/plugin/Lookups.h\"|only src/plugin/"
    "tools/r206/main.cpp|#include \"plugin/session/OwnConnection.h\"|only src/plugin/"
    "tests/reports/r206/WindowFixture.h|#  include \"plugin/LongLivedObjects.h\"|only src/plugin/"
    "bench/x/main.cpp|#include \"plugin/Exports.h\"|only src/plugin/"
    "erp/host/Host.cpp|#include \"plugin/PluginRuntime.h\"|erp/ includes the plug-in"
    "tests/reports/r206/WindowFixture.h|        plugin::F_PesquisaGlobal5 = search.get();|plug-in global"
    "tools/r206/main.cpp|plugin::DataModule_Library=nullptr;|plug-in global"
    "src/session/Lookups.cpp|#include \"search/PesquisaGlobal5.h\"|src/session/ includes"
    "src/platform/db/Query.cpp|#include \"session/DatabaseName.h\"|src/platform/ includes"
)

clean_tree
if ! out=$(bash "$check" "$work/tree" 2>&1); then
    echo "the clean tree is refused:"$'\n'"$out"
    failed=1
fi
for row in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$row"
    clean_tree
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$line" >> "$file"
    if out=$(bash "$check" "$work/tree" 2>&1); then
        echo "not refused: '$line' in $file"
        failed=1
    elif [[ $out != *"$expected"* ]]; then
        echo "refused for another reason: '$line' in $file:"$'\n'"$out"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "layer check refuses all ${#cases[@]} planted lines"
exit $failed
