// The record window's module (libsansu-recordview.so): the window, its charts and Qt Charts with
// what that pulls in are loaded the first time "きろく" is pressed, not at start-up. The
// teacher's class view lives here too, beside the record window it opens.
#include "recordview/class_window.h"
#include "recordview/record_window.h"
#include "recordview/work_window.h"

extern "C" __attribute__((visibility("default"))) forms::Form*
sansu_make_record_window(forms::Application& app) {
    return new recordview::frmRecord(app);
}

extern "C" __attribute__((visibility("default"))) forms::Form*
sansu_make_class_window(forms::Application& app) {
    return new recordview::frmClass(app);
}

extern "C" __attribute__((visibility("default"))) forms::Form*
sansu_make_work_window(forms::Application& app) {
    return new recordview::frmWork(app);
}
