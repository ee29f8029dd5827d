#include "recordview/doc_flow.h"

namespace recordview {

using namespace forms;

namespace {
constexpr Color PageGrey = 0x00606060;
}

DocFlow::DocFlow(std::string title, Orientation turned)
    : heading_(std::move(title)), wide_(turned == Orientation::Landscape ? PageHeight : PageWidth),
      high_(turned == Orientation::Landscape ? PageWidth : PageHeight) {
    doc_.Turned = turned;
    newPage();
}

void DocFlow::newPage() {
    DocPage p;
    p.Texts.push_back({.Left = Margin,
                       .Top = 8,
                       .Width = across(),
                       .Height = 9,
                       .Text = heading_,
                       .Font = Gothic(14, Bold)});
    p.Lines.push_back({.X1 = Margin, .Y1 = 18, .X2 = wide_ - Margin, .Y2 = 18, .Width = 0.5});
    p.Texts.push_back({.Left = Margin,
                       .Top = high_ - 9,
                       .Width = across(),
                       .Height = 5,
                       .Text = std::to_string(doc_.Pages.size() + 1) + "ページ",
                       .Font = Gothic(8),
                       .ForeColor = PageGrey,
                       .Alignment = Align::Right});
    doc_.Pages.push_back(std::move(p));
    y_ = FirstLine;
}

bool DocFlow::room(double height, const std::function<void()>& again) {
    if (y_ + height <= high_ - 12) return false;
    newPage();
    if (again) again();
    return true;
}

void DocFlow::write(double left, double width, double height, const std::string& text, Font font,
                    Color ink, Align align) {
    page().Texts.push_back({.Left = left,
                            .Top = y_,
                            .Width = width,
                            .Height = height,
                            .Text = text,
                            .Font = font,
                            .ForeColor = ink,
                            .Alignment = align});
}

void DocFlow::paragraph(double left, double width, double lineHeight, const std::string& text,
                        Font font, Color ink) {
    const double em = font.Size * 25.4 / 72.0; // millimetres
    std::string line;
    double used = 0;
    const auto flush = [&] {
        room(lineHeight);
        write(left, width, lineHeight, line, font, ink);
        down(lineHeight);
        line.clear();
        used = 0;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string ch = text.substr(i, bytes);
        i += bytes;
        if (ch == "\n") {
            flush();
            continue;
        }
        const double w = bytes == 1 ? em * 0.55 : em;
        if (used + w > width && !line.empty()) flush();
        line += ch;
        used += w;
    }
    if (!line.empty()) flush();
}

void DocFlow::rule(double offset, double width) {
    page().Lines.push_back(
        {.X1 = Margin, .Y1 = y_ + offset, .X2 = wide_ - Margin, .Y2 = y_ + offset, .Width = width});
}

} // namespace recordview
