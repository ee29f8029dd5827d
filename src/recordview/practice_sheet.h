// The practice sheet ("れんしゅうプリント") as a document to print: A4 in the look of the
// workbook's sheets (a title, the row where the child writes the date and the name, red
// rules), its problems in two columns with a box for each answer, and a second page with the
// answers for the parent.
#pragma once

#include "learning/weak_spots.h"
#include "platform/forms/document.h"

#include <string>
#include <vector>

namespace recordview {

// drill: what the sheet practises ("九九"); who: whose mistakes it was made from (empty:
// everyone's).
forms::Document practiceSheet(const std::string& drill, const std::string& who,
                              const std::vector<learning::SheetProblem>& problems);

} // namespace recordview
