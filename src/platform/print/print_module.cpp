// The printer's module (libsansu-print.so): Qt PrintSupport and the print server's library are
// loaded by the first "いんさつ", on the spooler's worker, not at start-up. It finds the
// default printer and prints on it; the page itself is painted by the program's paintPage,
// which the PDF written when there is no printer shares.
#include "platform/forms/print_spooler.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#define SANSU_EXPORT extern "C" __attribute__((visibility("default")))

// The default printer, or nullptr when there is none; release it with sansu_print_release.
SANSU_EXPORT void* sansu_print_default_printer() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? nullptr : new QPrinterInfo(std::move(info));
}

SANSU_EXPORT void sansu_print_release(void* printer) {
    delete static_cast<QPrinterInfo*>(printer);
}

// Prints the job on a printer from sansu_print_default_printer; true when the page was sent.
SANSU_EXPORT bool sansu_print_on(const void* printer, const forms::PrintJob* job) {
    QPrinter device(*static_cast<const QPrinterInfo*>(printer), QPrinter::HighResolution);
    device.setFullPage(true);
    device.setDocName(job->DocName);
    // Every window fits a portrait sheet, and CUPS turns landscape pages round.
    device.setPageOrientation(QPageLayout::Portrait);
    return forms::paintPage(device, *job);
}

// Prints a drawn document on such a printer, on A4 as its pages are turned; true when its pages
// were sent.
SANSU_EXPORT bool sansu_print_document_on(const void* printer, const forms::DocumentJob* job) {
    QPrinter device(*static_cast<const QPrinterInfo*>(printer), QPrinter::HighResolution);
    device.setFullPage(true);
    device.setDocName(job->Doc.Title.empty() ? job->DocName
                                             : QString::fromStdString(job->Doc.Title));
    forms::setUpA4(device, job->Doc.Turned);
    return forms::paintDocument(device, job->Doc);
}
