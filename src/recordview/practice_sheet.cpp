#include "recordview/practice_sheet.h"

namespace recordview {

using namespace forms;

namespace {

constexpr Color Ink = Black;
constexpr Color RuleRed = 0x003030D8;
constexpr Color AnswerRed = 0x000000C8;
constexpr double Margin = 18;
constexpr double Top = 56;       // where the problems start
constexpr double RowHeight = 22; // ten rows of two problems
constexpr int Rows = 10;

// The title, the date and name row and the red rules every page of the sheet has.
DocPage frame(const std::string& title) {
    DocPage p;
    const double right = PageWidth - Margin;
    p.Texts.push_back({.Left = Margin,
                       .Top = 12,
                       .Width = right - Margin,
                       .Height = 13,
                       .Text = title,
                       .Font = Gothic(20, Bold)});
    p.Lines.push_back(
        {.X1 = Margin, .Y1 = 28, .X2 = right, .Y2 = 28, .LineColor = RuleRed, .Width = 0.8});
    p.Texts.push_back({.Left = Margin,
                       .Top = 32,
                       .Width = 80,
                       .Height = 11,
                       .Text = "　　　がつ　　　にち",
                       .Font = Gothic(14)});
    p.Texts.push_back(
        {.Left = 100, .Top = 32, .Width = 22, .Height = 11, .Text = "なまえ", .Font = Gothic(14)});
    p.Lines.push_back({.X1 = 122, .Y1 = 43, .X2 = right, .Y2 = 43, .LineColor = Ink, .Width = 0.3});
    p.Lines.push_back(
        {.X1 = Margin, .Y1 = 49, .X2 = right, .Y2 = 49, .LineColor = RuleRed, .Width = 0.8});
    // A thin red rule under each row of problems.
    for (int r = 1; r <= Rows; ++r) {
        const double y = Top + r * RowHeight;
        p.Lines.push_back(
            {.X1 = Margin, .Y1 = y, .X2 = right, .Y2 = y, .LineColor = RuleRed, .Width = 0.25});
    }
    p.Lines.push_back({.X1 = PageWidth / 2,
                       .Y1 = Top,
                       .X2 = PageWidth / 2,
                       .Y2 = Top + Rows * RowHeight,
                       .LineColor = RuleRed,
                       .Width = 0.25});
    return p;
}

// The problems in two columns, down the left first; with the answers written in red.
void problems(DocPage& p, const std::vector<learning::SheetProblem>& list, bool withAnswers) {
    const double column = (PageWidth - 2 * Margin) / 2;
    for (size_t i = 0; i < list.size() && i < size_t(2 * Rows); ++i) {
        const double left = Margin + double(i / Rows) * column + 3;
        const double top = Top + double(i % Rows) * RowHeight;
        p.Texts.push_back({.Left = left,
                           .Top = top + 5,
                           .Width = 11,
                           .Height = 12,
                           .Text = "(" + std::to_string(i + 1) + ")",
                           .Font = Gothic(11)});
        p.Texts.push_back(
            {.Left = left + 11,
             .Top = top + 5,
             .Width = 45,
             .Height = 12,
             .Text = list[i].Question,
             // A missing factor's problem is longer: smaller, clear of the box.
             .Font = Gothic(list[i].Question.find("□") == std::string::npos ? 15 : 12)});
        const double box = left + column - 31;
        p.Boxes.push_back({.Left = box,
                           .Top = top + 4,
                           .Width = 24,
                           .Height = 14,
                           .LineColor = Ink,
                           .LineWidth = 0.4});
        if (withAnswers)
            p.Texts.push_back({.Left = box,
                               .Top = top + 4,
                               .Width = 24,
                               .Height = 14,
                               .Text = list[i].Answer,
                               .Font = Gothic(15, Bold),
                               .ForeColor = AnswerRed,
                               .Alignment = Align::Center});
    }
}

} // namespace

Document practiceSheet(const std::string& drill, const std::string& who,
                       const std::vector<learning::SheetProblem>& list) {
    Document doc;
    doc.Title = "れんしゅうプリント_" + drill;
    DocPage sheet = frame("れんしゅうプリント　" + drill);
    problems(sheet, list, false);
    sheet.Texts.push_back({.Left = Margin,
                           .Top = PageHeight - 16,
                           .Width = PageWidth - 2 * Margin,
                           .Height = 7,
                           .Text = "よく まちがえる もんだいで つくりました",
                           .Font = Gothic(9),
                           .Alignment = Align::Right});
    DocPage answers = frame("こたえ　" + drill + "（おうちの かたへ）");
    problems(answers, list, true);
    answers.Texts.push_back({.Left = Margin,
                             .Top = PageHeight - 16,
                             .Width = PageWidth - 2 * Margin,
                             .Height = 7,
                             .Text = (who.empty() ? std::string("みんな") : who + " さん") +
                                     "の まちがいが おおい もんだいから えらびました",
                             .Font = Gothic(9),
                             .Alignment = Align::Right});
    doc.Pages = {std::move(sheet), std::move(answers)};
    return doc;
}

} // namespace recordview
