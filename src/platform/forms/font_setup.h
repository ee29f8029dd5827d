// fontconfig's set-up (reading its configuration files and the font caches) is a third of the
// work before the first window paints. startToolkit begins it on a second core while the
// toolkit and the first window's widgets are made; a window waits for it before its first text
// is measured, because fontconfig does not wait for a set-up under way: asked meanwhile, it
// would start a second one beside it. A process that ends before it is done waits for it.
#pragma once

namespace forms {

// Starts the set-up on a thread of its own (once per process).
void startFontSetup();

// Returns once the set-up is done (at once when it was never started).
void waitForFontSetup();

} // namespace forms
