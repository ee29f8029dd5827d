// Written sums and differences read column by column: a wrong answer names each column's
// miscounted fact, forgotten carry or forgotten borrow once; a right answer names nothing; typed
// text that is no number has no columns to read.
#include "learning/written_slips.h"

#include <gtest/gtest.h>

using namespace learning;

namespace {

using Kind = ColumnSlip::Kind;
using Op = Arithmetic::Op;

ColumnSlip fact(int column, Op op, int a, int b) {
    return {Kind::Fact, column, {op, a, b}};
}
ColumnSlip carry(int column) {
    return {Kind::CarryForgotten, column};
}
ColumnSlip borrow(int column) {
    return {Kind::BorrowForgotten, column};
}
ColumnSlip stray(int column) {
    return {Kind::Stray, column};
}

struct Case {
    const char* Key;
    const char* Typed;
    std::vector<ColumnSlip> Slips;
};

void expectSlips(const Case& c) {
    SCOPED_TRACE(std::string(c.Key) + " answered \"" + c.Typed + "\"");
    const std::optional<Arithmetic> problem = readKey(c.Key);
    ASSERT_TRUE(problem);
    const std::optional<std::vector<ColumnSlip>> slips = readColumns(*problem, c.Typed);
    ASSERT_TRUE(slips);
    EXPECT_EQ(*slips, c.Slips);
}

TEST(WrittenSlips, RightAnswersNameNothing) {
    const Case cases[] = {
        {"12+34", "46", {}},
        {"47+38", "85", {}},               // a carry into the tens
        {"57+68", "125", {}},              // and into a new hundreds column
        {"1999+1", "2000", {}},            // a carry running through every column
        {"58−23", "35", {}},               // no borrow
        {"73−29", "44", {}},               // a borrow from the tens
        {"132−45", "87", {}},              // borrows leaving the hundreds a leading 0, not written
        {"103−4", "99", {}},               // a borrow through a 0
        {"57+68", "１２５", {}},           // full-width, as a Japanese input method types
        {"73−29", " ４4\t", {}},           // mixed widths, blanks around
        {"73−29", "\u3000４４\u3000", {}}, // ideographic spaces around
        {"47+38", "085", {}},              // a leading 0 is still 85
    };
    for (const Case& c : cases)
        expectSlips(c);
}

TEST(WrittenSlips, SumsNameTheirFactAndCarrySlips) {
    const Case cases[] = {
        {"47+38", "84", {fact(0, Op::Plus, 7, 8)}},
        {"47+38", "95", {fact(1, Op::Plus, 4, 3)}}, // 4+3 with its carry would be 8
        {"47+38", "75", {carry(1)}},                // 4+3 without the carry from 7+8
        {"57+68", "25", {carry(2)}},                // the hundreds' 1 never written
        {"57+68", "115", {carry(1)}},               // 5+6 without the carry from 7+8
        {"47+38", "74", {fact(0, Op::Plus, 7, 8), carry(1)}},
        {"123+45", "268", {fact(2, Op::Plus, 1, 0)}}, // one number has no hundreds
        // A carry forgotten into a 9 leaves the next column without its carry too: one slip.
        {"55+45", "90", {carry(1)}},
        {"1999+1", "1000", {carry(3)}},
        // A digit where the sum has none is no fact of the table.
        {"23+45", "168", {stray(2)}},
        {"57+68", "325", {stray(2)}},
        // A left-out tens is a wrong tens.
        {"47+38", "5", {fact(1, Op::Plus, 4, 3)}},
    };
    for (const Case& c : cases)
        expectSlips(c);
}

TEST(WrittenSlips, DifferencesNameTheirFactAndBorrowSlipsOncePerBorrow) {
    const Case cases[] = {
        {"73−29", "56", {borrow(0)}}, // 9−3 instead of 13−9, and 7−2 left as it was
        {"73−29", "46", {borrow(0)}}, // 9−3, yet 1 taken from the 7 all the same
        {"73−29", "54", {borrow(0)}}, // 13−9 right, but 1 never taken from the 7
        {"53−27", "25", {fact(0, Op::Minus, 13, 7)}}, // a borrowing column miscounted
        {"73−29", "34", {fact(1, Op::Minus, 6, 2)}},  // the tens after the borrow
        {"58−23", "36", {fact(0, Op::Minus, 8, 3)}},
        {"53−27", "35", {borrow(0), fact(0, Op::Minus, 13, 7)}},
        // Both borrows of 132−45 left their columns as they were: one slip each.
        {"132−45", "197", {borrow(0), borrow(1)}},
        {"132−45", "187", {borrow(1)}},
        // The smaller digit from the larger, as the column stood or after the borrow below.
        {"132−45", "113", {borrow(0), borrow(1)}},
        {"132−45", "127", {borrow(1)}},
        // Not taking 1 from the 0 of 103 left nothing to borrow from the hundreds: one slip.
        {"103−4", "109", {borrow(0)}},
        {"103−4", "199", {borrow(1)}},
        {"73−29", "144", {stray(2)}},
        // A left-out tens is a wrong tens, not the 0 that would show a borrow not taken.
        {"103−4", "9", {fact(1, Op::Minus, 9, 0)}},
    };
    for (const Case& c : cases)
        expectSlips(c);
}

TEST(WrittenSlips, TextThatIsNoNumberHasNoColumns) {
    const Arithmetic sum{Op::Plus, 47, 38};
    for (const char* typed :
         {"", "   ", "\u3000", "abc", "8 5", "-85", "85点", "８５？", "8.5", "\xEF\xBC"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(readColumns(sum, typed));
    }
}

TEST(WrittenSlips, ProblemsThatAreNoWrittenSumOrDifferenceNameNothing) {
    for (const Arithmetic& problem : {Arithmetic{Op::Times, 7, 8}, Arithmetic{Op::Divide, 256, 2},
                                      Arithmetic{Op::Minus, 29, 73}}) {
        SCOPED_TRACE(keyOf(problem));
        for (const char* typed : {"54", "abc"}) {
            const std::optional<std::vector<ColumnSlip>> slips = readColumns(problem, typed);
            ASSERT_TRUE(slips);
            EXPECT_TRUE(slips->empty());
        }
    }
}

} // namespace

namespace {

// The facts a written problem asks, a column each from the ones; none for a one-digit fact,
// which is its own.
TEST(WrittenSlips, EachColumnAsksItsOneDigitFact) {
    struct Case {
        const char* Key;
        std::vector<const char*> Facts;
    };
    const Case cases[] = {
        {"47+38", {"7+8", "4+3"}},
        {"123+45", {"3+5", "2+4", "1+0"}},
        {"73−29", {"13−9", "6−2"}},
        {"132−45", {"12−5", "12−4"}}, // the hundreds lent their 1: no column left there
        {"103−4", {"13−4", "9−0"}},
        {"7+8", {}},
        {"7×8", {}},
        {"7×□=56", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const std::optional<Arithmetic> problem = readKey(c.Key);
        ASSERT_TRUE(problem);
        std::vector<std::string> got, expected(c.Facts.begin(), c.Facts.end());
        for (const Arithmetic& a : columnFacts(*problem))
            got.push_back(factKey(a));
        EXPECT_EQ(got, expected);
    }
}

} // namespace
