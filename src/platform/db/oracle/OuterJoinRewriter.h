#pragma once

#include "Ast.h"

#include <functional>
#include <vector>

namespace db::oracle {

// Where each condition of a comma join with Oracle's (+) marks goes in SQLite: the unmarked
// tables stay in the comma list, each marked table becomes a LEFT JOIN placed after the tables
// its conditions name, and the unmarked conditions stay in WHERE.
struct OuterJoinPlan
{
    struct OptionalTable
    {
        int table = -1; // index in the FROM list
        std::vector<const Expr *> on;
    };
    bool used = false;                   // no (+) at all: keep the FROM list and WHERE as written
    std::vector<int> required;           // FROM indexes, in their written order
    std::vector<OptionalTable> optional; // in join order
    std::vector<const Expr *> where;     // conditions that stay in WHERE
};

// `sourceOf` gives the FROM index of a column reference, -1 when it names no table of this FROM.
// Throws ORA-01416 (tables outer-joined to each other), ORA-01468 (one predicate, two marked
// tables), ORA-01719 ((+) under OR or IN), ORA-25156 ((+) mixed with ANSI joins).
OuterJoinPlan planOuterJoins(const SelectCore &core, const std::function<int(const Expr &)> &sourceOf);

} // namespace db::oracle
