// DigitOrders: nine fixed mixed orders of the digits 0 to 9, keyed 1 to 9. The value in
// position p goes to the item in row p of a column. Every row holds each digit exactly once,
// so a column drawn from one row asks every digit once, in an order a child cannot guess.
// Shared by the 九九 practice and the hundred-cell games.
#pragma once

#include <array>

namespace drills {

using DigitOrder = std::array<int, 10>;

// clang-format off
inline constexpr std::array<DigitOrder, 10> DigitOrders{{
    {},                               // keys start at 1
    {1, 3, 5, 7, 9, 0, 2, 4, 6, 8},  // 1
    {2, 5, 8, 0, 3, 6, 9, 1, 4, 7},  // 2
    {3, 7, 1, 5, 9, 0, 4, 8, 6, 2},  // 3
    {4, 9, 0, 5, 1, 6, 2, 7, 3, 8},  // 4
    {5, 7, 9, 1, 3, 4, 6, 8, 0, 2},  // 5
    {6, 9, 1, 4, 7, 2, 5, 8, 0, 3},  // 6
    {7, 1, 5, 9, 0, 4, 8, 6, 2, 3},  // 7
    {8, 0, 5, 1, 6, 2, 7, 3, 9, 4},  // 8
    {9, 2, 5, 7, 0, 1, 3, 4, 6, 8},  // 9
}};
// clang-format on

} // namespace drills
