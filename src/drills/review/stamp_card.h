// がんばりカード, a child's stamp card: this month as a calendar with a stamp on every day a
// ふくしゅう session was finished, and the 九九's nine 段, the sums and the differences by nine,
// each marked once all its facts are fluent (learning/evidence.h). A document of text and lines,
// printed like every sheet (a PDF without a printer).
#pragma once

#include "learning/results.h"
#include "learning/review.h"
#include "platform/forms/document.h"

#include <array>
#include <string>
#include <vector>

namespace drills {

struct StampCard {
    std::string Name;
    std::string Today;                          // "yyyy-MM-dd": the month shown
    std::vector<std::string> Stamped;           // "yyyy-MM-dd" of each finished session
    std::vector<learning::FactMemory> Memories; // the child's
};

// A child's card as the record has it: this month's finished ふくしゅう sessions and the child's
// memories of the facts (`child` names the child, with any names put together with it).
StampCard stampCardOf(learning::Source& record, const learning::Filter& child,
                      const std::string& today);

// Which of a set's nine rows (at [row − 1]) have every fact fluent: the 九九 and the sums by
// their first number, the differences by what is taken away.
std::array<bool, 9> fluentRows(const std::vector<learning::FactMemory>& memories,
                               learning::review::Set set);
// The 九九's 段.
std::array<bool, 9> fastDan(const std::vector<learning::FactMemory>& memories);

forms::Document stampCardDocument(const StampCard& card);

} // namespace drills
