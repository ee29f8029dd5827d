// Problems as a store keeps them (a verdict, a time or none), each with what
// learning::evidence::isTry says of it: the table both stores' SQL is held to.
#pragma once

#include "learning/evidence.h"

#include <string>
#include <vector>

namespace trytest {

inline std::vector<learning::Problem> rows() {
    using learning::Verdict;
    return {{.Mark = Verdict::Right},
            {.Mark = Verdict::Wrong},
            {.Mark = Verdict::Empty},
            {.Mark = Verdict::Right, .Ms = 1000},
            {.Mark = Verdict::Wrong, .Ms = 900},
            {.Mark = Verdict::Empty, .Ms = 10000},
            {.Mark = Verdict::Empty, .Ms = 0}};
}

// The row as a one-row table "p" of SQL, for the condition to read.
inline std::string asTable(const learning::Problem& p, const std::string& verdictType,
                           const std::string& msType) {
    return "(SELECT CAST(" + std::to_string(int(p.Mark)) + " AS " + verdictType + ") AS verdict, " +
           (p.Ms < 0 ? "CAST(NULL AS " + msType + ")"
                     : "CAST(" + std::to_string(p.Ms) + " AS " + msType + ")") +
           " AS ms) p";
}

} // namespace trytest
