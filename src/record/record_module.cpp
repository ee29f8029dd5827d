// The record window's module (libsansu-record.so): the window, its charts and Qt Charts with
// what that pulls in are loaded the first time "きろく" is pressed, not at start-up.
#include "record/record_window.h"

extern "C" __attribute__((visibility("default"))) forms::Form*
sansu_make_record_window(forms::Application& app) {
    return new records::frmRecord(app);
}
