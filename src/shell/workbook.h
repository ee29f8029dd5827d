// The program's windows by name, for the application to make on first use.
#pragma once

namespace forms {
class Application;
}

namespace shell {

// Registers every window of the workbook: the splash, the menu, the guide and the drills.
void registerWindows(forms::Application& app);

} // namespace shell
