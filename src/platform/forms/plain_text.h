// What the windows write that takes the toolkit's knowledge of text and of the calendar: a typed
// text shown on one line, and this computer's local time. Windows call these; only the runtime
// knows how they are done.
#pragma once

#include "learning/local_time.h"

#include <string>

namespace forms {

// A typed text on one line, as what it is: control characters gone (a line break, a tab or a
// run of blanks shown as one blank, none at either end), direction marks and embeddings,
// zero-width spaces and the byte-order mark removed, a joiner kept only between two emoji (a
// family is one picture); empty when nothing is left.
std::string oneLine(const std::string& typed);

// This computer's local time now, written by a pattern of the toolkit's date letters for a
// person to read: "HH:mm:ss", "yyyy年M月d日 HH:mm".
std::string localNow(const char* pattern);
// The local time and the day now, as the record keeps and compares them: the one place the
// program asks the computer what day it is.
learning::LocalTime localTimeNow();
learning::Day today();

} // namespace forms
