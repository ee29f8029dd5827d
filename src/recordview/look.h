// The colours the record window and the class view share, so the two read as one paper.
#pragma once

#include "platform/forms/types.h"

namespace recordview {

inline constexpr forms::Color Paper = 0x00F0FFF0;
inline constexpr forms::Color ButtonBlue = 0x00FFC0C0;
inline constexpr forms::Color TitleGreen = 0x00008000;
inline constexpr forms::Color StatusRed = 0x000000C0;

} // namespace recordview
