#include "shell/workbook.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace shell {

void registerWindows(forms::Application& app) {
    (void)app;
}

} // namespace shell
