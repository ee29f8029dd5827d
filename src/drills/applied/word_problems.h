// The hundred word problems of the word-problem sheet, one for each cell, as one table of data:
// how each operand is drawn, the problem text as fragments and operands in order, and the
// formula of the expected answer. The table only describes the problems; Form10 draws the
// operands with its own generator and keeps what it drew.
#pragma once

#include "platform/value/value.h"

#include <array>
#include <string>
#include <string_view>

namespace drills::applied {

// One operand's draw: (Int(Rnd × Count) + First) × Factor, a whole number from First to
// First + Count − 1 in steps of Factor.
struct Draw {
    int Count = 0;
    int First = 0;
    int Factor = 1;
};
// Int(Rnd × count) + first; IntRnd(4, 5) * 1000 reads as (Int(Rnd × 4) + 5) × 1000.
constexpr Draw IntRnd(int count, int first) {
    return {count, first, 1};
}
constexpr Draw operator*(Draw d, int factor) {
    return {d.Count, d.First, d.Factor * factor};
}

// Which operands a problem draws, and in which order.
enum class DrawOrder {
    AThenB,
    BThenA,
    AOnly,       // B is not drawn and keeps its last value
    BIsAPlusOne, // only A is drawn; B is A + 1
    // A then B, then the two swapped when A is the smaller, so that a rope of A metres is
    // never shorter than the B metres cut from it and the remainder is never negative.
    AThenBLargerAsA,
};

// A piece of a problem text: a fixed fragment, or where operand A or B is written.
enum class Operand { None, A, B };
struct Piece {
    constexpr Piece() = default;
    constexpr Piece(const char* fragment) : Fragment(fragment) {}
    constexpr Piece(Operand operand) : Op(operand) {}
    std::string_view Fragment;
    Operand Op = Operand::None;
};

// The formula of the expected answer, named after the formula it computes.
enum class Formula {
    AItself,
    APlusB,
    APlusBPlus5,
    APlusBMinus2,
    APlusBMinus7,
    APlusBMinus18,
    AMinusB,
    AMinusBPlus7,
    AMinusBMinus5,
    BMinusA,
    LargerMinusSmaller,
    AMinusTwoB,
    AMinusThreeB,
    AMinusFiveB,
    ATimesB,
    ATimesBMinus3,
    ATimesBMinus5,
    ATimesBMinus6,
    ATimesBMinusA,
    ATimesBMinusOneMinus3, // A × (B − 1) − 3
    ATimesBPlusThree,      // A × (B + 3)
    APlusBTimesFour,       // (A + B) × 4
    HundredMinusA,
    HundredMinusATimesB,
    TwelveMinusAPlusB,
    TwentyNinePlusBMinusA,
    TwoAPlusB,
    TwoAPlusTwoB,
    ThreeA,
    FiveAPlusB,
    FiftyA,
    HundredA,
    TenAPlusFiveB,
    TenAPlusFiveBPlusB,
    FiftyAPlusTenB,
    HundredAPlusFiftyB,
    HundredAPlusTenBPlusB,
    HundredAPlusFiftyBPlusFiveB,
    FiveHundredAPlusFiftyBPlusFiveB,
    FiveHundredAPlusHundredBPlusFiftyB,
    ThousandAPlusFiveHundredBPlusHundredB,
};

struct WordProblem {
    Draw A;
    Draw B;
    DrawOrder Order = DrawOrder::AThenB;
    std::array<Piece, 8> Text; // in order; unused pieces stay empty
    Formula Answer = Formula::AItself;
};

inline constexpr int GridSize = 10;

// The problem of the cell in row 1 to 10 and column 0 to 9.
const WordProblem& WordProblemOf(int row, int column);

// The problem text with the operands written in their shortest form (7, 4000).
std::string ProblemText(const WordProblem& p, value::Single a, value::Single b);

// The expected answer, computed in single precision.
value::Single ExpectedAnswerOf(Formula f, value::Single a, value::Single b);

} // namespace drills::applied
