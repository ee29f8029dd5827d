// Printing in a test on a computer without a printer: the document goes to a PDF in a folder of
// the test's own (never to a test printer another suite may have running), the note that says
// where is closed, and the PDF's text is read back with pdftotext (poppler-utils).
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/print_spooler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace printtest {

// Runs `print` (a press of a button that prints) with no printer to be found and waits for the
// job; the PDF it wrote into `folder`, or nothing when it went to a printer all the same (the
// outcome says so) or nothing came.
inline QString printToPdf(forms::Application& app, const std::string& folder,
                          const std::function<void()>& print) {
    app.setDocumentsFolder(folder);
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    app.printer().setLookupLimit(std::chrono::milliseconds(3000));
    print();
    if (!app.printer().waitIdle(std::chrono::seconds(30))) return {};
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    for (QWidget* note : QApplication::topLevelWidgets())
        if (note->objectName() == forms::PdfNoticeName) note->close();
    return app.printer().lastOutcome() == forms::PrintOutcome::Printed ? QString()
                                                                       : app.printer().lastPdf();
}

// The PDF's text, its blanks (the spacing pdftotext makes) left out.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    if (!p.waitForFinished(30000)) p.kill();
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

} // namespace printtest
