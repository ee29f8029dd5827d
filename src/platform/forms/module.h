// Modules: parts of the program kept in shared libraries of their own, loaded the first time
// they are needed, so that start-up does not load, relocate and initialise the libraries only
// they use (Qt Charts for the record window, Qt SQL for the record's file). A module is
// libsansu-NAME.so in lib/sansu beside the program's folder (installed: /usr/bin/sansu finds
// /usr/lib/sansu) or in lib/sansu inside it (the build tree). It resolves what it uses of the
// runtime from the program that loads it. A loaded module stays loaded to the end.
#pragma once

#include <memory>
#include <string>

namespace forms {

class Application;
class Form;

// The address of an `extern "C"` function of a module, loading the module on first use (safe
// from any thread); nullptr when it cannot be found or loaded, with the reason in `error`.
void* moduleFunction(const std::string& module, const char* function, std::string* error = nullptr);

// A window made by a module's `extern "C" Form* function(Application&)`; nullptr (with a
// warning) when the module cannot be loaded.
std::unique_ptr<Form> formFromModule(Application& app, const std::string& module,
                                     const char* function);

} // namespace forms
