// What the word-problem sheet's tests share: the sheet registered beside the other drills, and
// a click on a cell with chosen draws.
#pragma once

#include "drills/applied/word_grid.h"
#include "drills/drill_fixture.h"

#include <vector>

namespace drilltest {

class WordGridFixture : public DrillFixture {
protected:
    WordGridFixture() { app.registerForm<drills::Form10>("Form10"); }

    drills::Form10& sheet() { return open<drills::Form10>("Form10"); }

    // Clicks cell (row, column) with the given draws of Rnd, in order.
    void clickCell(drills::Form10& w, int row, int column,
                   const std::vector<value::Single>& draws) {
        script(draws);
        w.Cell(row, column).click();
    }
};

} // namespace drilltest
