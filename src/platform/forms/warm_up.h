// Warming up: the first window a child opens would otherwise pay for what every window needs
// once per process (the Japanese font files and their glyphs, the embedded pictures, the
// first text box and option button). The program does that work while the splash waits
// for its click, after the splash has painted, so start-up is not slowed.
#pragma once

namespace forms {

// Does the whole warm-up now. Cheap the second time.
void warmUp();

// Asks for warmUp a little after the first window of the program has painted.
void warmUpAfterFirstPaint();

} // namespace forms
