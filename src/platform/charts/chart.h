// Chart: a line chart of values over calendar time, for the learning record. The window
// gives the points (time in milliseconds since 1970, UTC, and a value); the chart draws them
// as lines with dots, dates along the bottom and the value axis at the side.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/types.h"

#include <string>
#include <vector>

namespace forms {

struct ChartPoint {
    double When = 0; // milliseconds since 1970, UTC
    double Value = 0;
};

// One line of a chart, with the name its legend gives it.
struct ChartLine {
    std::string Name;
    std::vector<ChartPoint> Points;
};

struct ChartProps {
    std::string Title;
    Box At;
    forms::Font Font{};
    Color LineColor = 0x00C00000;
    double Min = 0, Max = 0; // the value axis; Max <= Min: from 0 to the largest value
    bool Visible = true;
    Frame* In = nullptr;
};

class Chart final : public Control {
public:
    using Control::Control;
    void layout(ChartProps p);
    void setTitle(const std::string& title);
    // Several lines in turns of colour, the first in LineColor, named in a legend.
    void setLines(std::vector<ChartLine> lines);
    const std::vector<ChartLine>& lines() const { return lines_; }
    size_t pointCount() const;
    // The dates along the bottom as their ticks are labelled ("11/22"), left to right.
    std::vector<std::string> dayLabels() const;

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    void draw();
    ChartProps p_;
    std::vector<ChartLine> lines_;
};

} // namespace forms
