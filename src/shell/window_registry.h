// How each window of the catalogue (windows/windows.h) is made, for the application to make it
// on first use, and the start-up check that the two agree: every window of the catalogue has a
// factory, and no factory is for a name the catalogue does not know.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Application;
}

namespace shell {

// Registers every window of the workbook: the splash, the menu, the guide and the drills.
void registerWindows(forms::Application& app);

// The windows of the catalogue the application cannot make, and the factories of names the
// catalogue does not know; empty when all is well.
std::vector<std::string> unregisteredWindows(const forms::Application& app);

} // namespace shell
