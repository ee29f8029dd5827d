// Writing a grown-up's printout as lines that flow down A4 pages: each page has the title at the
// top and its number at the bottom, and a line that does not fit starts the next page. The class
// view, the record and the にがて view print through it, so their pages look alike.
#pragma once

#include "platform/forms/document.h"

#include <functional>
#include <string>

namespace recordview {

class DocFlow {
public:
    static constexpr double Margin = 12;
    static constexpr double FirstLine = 21; // below the title and its rule

    DocFlow(std::string title, forms::Orientation turned);

    double wide() const { return wide_; }  // the page's width as turned
    double left() const { return Margin; } // where lines start
    double across() const { return wide_ - 2 * Margin; }
    double y() const { return y_; }
    // Moves down by this much.
    void down(double by) { y_ += by; }
    // A new page when less than `height` is left on this one (then `again`, e.g. a table's
    // header, is written at its top). True when a page was begun.
    bool room(double height, const std::function<void()>& again = {});
    // A text at the current line.
    void write(double left, double width, double height, const std::string& text, forms::Font font,
               forms::Color ink = forms::Black, forms::Align align = forms::Align::Left);
    // A text of many lines: broken where a line is full (by the font's em, a half for Latin
    // letters and digits), each line on the current one and then moving down.
    void paragraph(double left, double width, double lineHeight, const std::string& text,
                   forms::Font font, forms::Color ink = forms::Black);
    // A rule across the page at the current line, moved by `offset`.
    void rule(double offset, double width = 0.2);
    forms::DocPage& page() { return doc_.Pages.back(); }
    forms::Document take() { return std::move(doc_); }

private:
    void newPage();

    forms::Document doc_;
    std::string heading_;
    double wide_, high_;
    double y_ = FirstLine;
};

} // namespace recordview
