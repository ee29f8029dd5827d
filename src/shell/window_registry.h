// The program's windows by name, for the application to make on first use, and the start-up
// check that every window the program names is there.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Application;
}

namespace shell {

// Registers every window of the workbook: the splash, the menu, the guide and the drills.
void registerWindows(forms::Application& app);

// The windows the program names (menu entries, Show calls) that are not registered; empty
// when all is well.
std::vector<std::string> unregisteredWindows(const forms::Application& app);

} // namespace shell
