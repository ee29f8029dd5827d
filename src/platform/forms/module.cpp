#include "platform/forms/module.h"

#include "platform/forms/form.h"

#include <QLibrary>
#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace forms {

void* moduleFunction(const std::string& module, const char* function, std::string* error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = self.parent_path();
    const std::string file = "libsansu-" + module + ".so";
    std::string why = "libsansu-" + module + ".so: not found beside " + self.string();
    for (const std::filesystem::path& at :
         {dir / ".." / "lib" / "sansu" / file, dir / "lib" / "sansu" / file}) {
        if (ec || !std::filesystem::exists(at)) continue;
        // Every symbol bound at once: a module built against another program fails here,
        // with the missing name, not at its first call.
        QLibrary lib(QString::fromStdString(at.lexically_normal().string()));
        lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (void* f = reinterpret_cast<void*>(lib.resolve(function))) return f;
        why = lib.errorString().toStdString();
        break;
    }
    if (error) *error = why;
    return nullptr;
}

std::unique_ptr<Form> formFromModule(Application& app, const std::string& module,
                                     const char* function) {
    std::string error;
    using Make = Form* (*)(Application&);
    if (auto make = reinterpret_cast<Make>(moduleFunction(module, function, &error)))
        return std::unique_ptr<Form>(make(app));
    qWarning("cannot load the module %s: %s", module.c_str(), error.c_str());
    return nullptr;
}

} // namespace forms
