// Why a written (column) sum or difference came out wrong: the typed answer read column by
// column against the problem's own digits, naming for each wrong column a miscounted one-digit
// fact, a carry forgotten (くりあがり わすれ) or a borrow forgotten (くりさがり わすれ). Plain
// C++ over a problem key's numbers (learning/problem_key.h). It does not mark answers (the sheet
// does), count slips over the record or draw them: the にがて views sum what this returns.
//
// How a typed answer is read:
// - Blanks around it (ASCII or the ideographic space) are ignored; full-width digits count as
//   their ASCII twins. Anything else (letters, a sign, a blank between digits, nothing at all)
//   makes it no number: no columns to read, the caller counts a plain miss.
// - Columns align on the ones. A digit left out reads as the 0 it would be where the right
//   answer has only a leading 0, or where the problem has no digits of its own (so "25" for
//   57+68 forgot the last carry); anywhere else a left-out digit is a wrong one.
// - One mistake is one slip. A column whose wrong digit a carry or borrow slip explains is no
//   fact slip too, and a forgotten carry or borrow that ripples on (55+45 written "90", 103−4
//   written "109") is one slip at the column where it happened.
#pragma once

#include "learning/problem_key.h"
#include "learning/results.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace learning {

// One thing gone wrong in one column.
struct ColumnSlip {
    enum class Kind {
        Fact,            // the column's one-digit fact was miscounted
        CarryForgotten,  // the carry due into this column was not added
        BorrowForgotten, // this column had to borrow: it took the smaller digit from the larger,
                         // or borrowed but left the next column's digit as it was
        Stray,           // a wrong digit where the problem has no digits to work with (beyond
                         // the columns the answer can fill, or a last carry other than 1)
    } Of = Kind::Fact;
    int Column = 0; // 0 = ones, 1 = tens, ...; a borrow slip sits at the column that borrowed
    // For Kind::Fact: the column's fact, "7+8" (both 0–9) or "13−6" (the minuend after the
    // borrows, up to 18; the subtrahend 0–9).
    Arithmetic Fact{};
    bool operator==(const ColumnSlip&) const = default;
};

// How the two carry slips are named to a parent.
inline constexpr std::string_view CarryForgottenName = "くりあがり わすれ";
inline constexpr std::string_view BorrowForgottenName = "くりさがり わすれ";

// What went wrong in a written sum or difference answered `typed`, column by column from the
// ones: empty for a right answer, and for a problem that is no sum or difference of whole numbers
// (a difference below 0 included); nothing when the typed text is no number.
std::optional<std::vector<ColumnSlip>> readColumns(const Arithmetic& problem,
                                                   std::string_view typed);

// Whether a problem is worked in columns: a sum or difference with a number of two digits or
// more (a one-digit fact is its own fact, counted as asked).
bool writtenInColumns(const Arithmetic& problem);
// The one-digit facts a written sum or difference asks, a column each from the ones ("7+8",
// "13−6" after a borrow, "1+0" where the other number has no digit there); nothing for a
// problem that is not written in columns.
std::vector<Arithmetic> columnFacts(const Arithmetic& problem);

// A child's written sums and differences read column by column: each column's fact tried (and
// missed when a slip names it), and the problems where a carry or a borrow was forgotten.
struct WrittenReading {
    std::vector<Fact> ColumnFacts;        // under the fact's key, the drill's window kept
    std::vector<std::string> CarrySlips;  // "47+38→75", newest first as read
    std::vector<std::string> BorrowSlips; // "73−29→56"
};
WrittenReading readWritten(const std::vector<Try>& tries);

} // namespace learning
