// ZeroSubstitute: what takes the place of the single 0 of a DigitOrders row on a
// missing-factor (あなあき九九) sheet. A factor of 0 would leave the product 0 and the hidden
// factor undecidable, so each row's 0 becomes a number that depends on the row and on which of
// the four blocks of the sheet is being filled: column A's green numbers, column A's hidden
// factors, column B's green numbers (which may reach 10), column B's hidden factors.
#pragma once

#include "drills/common/digit_orders.h"

#include <array>

namespace drills {

// The four blocks of a missing-factor sheet, in the order they are filled.
enum class FactorBlock { GreenA, HiddenA, GreenB, HiddenB };

struct ZeroSubstitutes {
    int ZeroAt;             // where the row's 0 stands
    std::array<int, 4> For; // the substitute for each FactorBlock, in its order
};

// clang-format off
inline constexpr std::array<ZeroSubstitutes, 10> ZeroSubstitute{{
    {},                    // keys start at 1
    // 0 at  A green, A hidden, B green, B hidden
    {5,     {8,       5,        10,      3}},  // 1
    {3,     {7,       7,        10,      7}},  // 2
    {5,     {3,       2,        10,      3}},  // 3
    {2,     {7,       7,        10,      8}},  // 4
    {8,     {5,       5,        5,       7}},  // 5
    {8,     {6,       6,        6,       6}},  // 6
    {4,     {3,       3,        10,      2}},  // 7
    {1,     {3,       4,        10,      2}},  // 8
    {4,     {8,       8,        10,      9}},  // 9
}};
// clang-format on

// Row k of DigitOrders with its 0 replaced by the substitute of the given block.
constexpr DigitOrder WithoutZero(int k, FactorBlock block) {
    DigitOrder order = DigitOrders[size_t(k)];
    const ZeroSubstitutes& s = ZeroSubstitute[size_t(k)];
    order[size_t(s.ZeroAt)] = s.For[size_t(block)];
    return order;
}

// Each substitute stands exactly where its row of DigitOrders has its 0.
static_assert([] {
    for (size_t k = 1; k < DigitOrders.size(); ++k)
        if (DigitOrders[k][size_t(ZeroSubstitute[k].ZeroAt)] != 0) return false;
    return true;
}());

} // namespace drills
