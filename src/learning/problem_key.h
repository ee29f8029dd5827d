// Problem keys: how a graded problem is named in the learning record, and the one reading of
// that name back into numbers. Every sheet makes its keys here, when it asks the question;
// every view (the にがて tables, the most-missed lists, the practice sheet) reads them here.
// A key reads like the problem as the sheet showed it ("35+48", "73−29" with U+2212, "7×8",
// "7×□=56", "256÷2", "7が3こ"); keys that are not arithmetic (a clock reading, a word-problem
// cell) read as no fact.
//
// A fact is what a child learns, whatever form it was asked in: "7×□=56", "□×8=56" and "7×8"
// are the one fact 7×8.
#pragma once

#include "platform/value/value.h"

#include <optional>
#include <string>

namespace learning {

// The makers, one per form a sheet asks in. Numbers are written as the sheets show them
// (value::Str).
using value::Single;
std::string sumKey(Single a, Single b);        // "35+48"
std::string differenceKey(Single a, Single b); // "73−29"
std::string productKey(Single a, Single b);    // "7×8"
std::string quotientKey(Single a, Single b);   // "256÷2"
// "7×□=56": a times the missing factor is product.
std::string missingFactorKey(Single a, Single product);
// "7が3こ": a counted n times (the hundred-cell 九九's sums of equal numbers).
std::string groupsKey(Single a, int n);
// "3:25 短い針": the time on the dial and the hand asked for.
enum class Hand { Short, Long };
std::string clockKey(int hour, int minute, Hand asked);
// "3-2: 150, 120": a word-problem cell (row, column) with the numbers its problem was drawn
// with; "3-2" for a cell not drawn.
std::string wordCellKey(int row, int column);
std::string wordCellKey(int row, int column, Single a, Single b);

// A key that is plain arithmetic, read back into its numbers.
struct Arithmetic {
    enum class Op { Times, Plus, Minus, Divide, Groups } Kind = Op::Times;
    int A = 0, B = 0;     // "7×8", "35+48", "73−29", "256÷2", "7が3こ"
    bool Hidden = false;  // "7×□=56": A times the hidden B is the product
    bool HiddenA = false; // "□×8=56": the hidden A times B
    bool operator==(const Arithmetic&) const = default;
};
// The numbers of an arithmetic key (whole numbers of up to four digits); nothing for the
// clock, the word grid and anything else.
std::optional<Arithmetic> readKey(const std::string& key);
// The key of the numbers, in the form they carry.
std::string keyOf(const Arithmetic& a);
// The fact a key stands for: its numbers with nothing hidden ("7×□=56" is 7×8).
std::optional<Arithmetic> factOf(const std::string& key);
// The fact's own key: "7×8" for "7×□=56".
std::string factKey(const Arithmetic& a);
// The right answer worked out from the numbers ("7×□=56": 8).
std::string answerOf(const Arithmetic& a);

} // namespace learning
