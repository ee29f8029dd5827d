// PrintSpooler: sends a window's image to the default printer away from the event thread.
// Looking up the default printer talks to the print server, and a server that accepts the
// connection and never answers would otherwise freeze every window for minutes. The image is
// taken on the event thread; the lookup and the printing run on a worker, and a lookup that
// does not answer within the limit counts as no printer. One job at a time: a press while a
// job is under way is dropped, so impatient presses never pile up copies.
//
// With no printer, the image is saved as a PDF in the job's folder instead (named from the
// window's title, the date and the time), and a short note on the event thread says where.
//
// A second kind of job is a drawn document (a practice sheet): its pages are plain data, drawn
// as text and lines on the worker at the printer's own resolution, so the paper is sharp and
// the PDF's text can be searched.
#pragma once

#include "platform/forms/document.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <memory>

class QPagedPaintDevice;

namespace forms {

// The object name of the note that says where a PDF was saved (tests find and close it).
inline constexpr const char* PdfNoticeName = "pdfSavedNotice";

enum class PrintOutcome { None, Printed, NoPrinter, Failed };

struct PrintJob {
    QImage Image;          // the window's client area, at any density
    double WidthTwips = 0; // its true size on paper
    double HeightTwips = 0;
    QString DocName;
    QString Title;     // the window's title, for the PDF's name
    QString PdfFolder; // where the PDF goes when there is no printer; empty: nowhere
};

// Paints the job's image on a page at its true size (the printer and the PDF share it).
bool paintPage(QPagedPaintDevice& device, const PrintJob& job);

struct DocumentJob {
    Document Doc;
    QString DocName;
    QString PdfFolder; // where the PDF goes when there is no printer; empty: nowhere
};

// Sets the device to A4 portrait with no margins of its own: the document places everything.
void setUpA4(QPagedPaintDevice& device, Orientation turned = Orientation::Portrait);
// Draws a document's pages as text and lines at the device's resolution, a page per sheet.
bool paintDocument(QPagedPaintDevice& device, const Document& doc);

class PrintSpooler {
public:
    explicit PrintSpooler(std::chrono::milliseconds lookupLimit = std::chrono::seconds(5));
    ~PrintSpooler();
    PrintSpooler(const PrintSpooler&) = delete;
    PrintSpooler& operator=(const PrintSpooler&) = delete;

    // Starts the job on a worker; false when a job is already under way.
    bool submit(PrintJob job);
    bool submit(DocumentJob job);
    bool busy() const;
    // True while a printer lookup is still inside the print server's library (a server that
    // never answers keeps it there for good).
    bool lookupPending() const;
    // How the last finished job ended.
    PrintOutcome lastOutcome() const;
    // The PDF the last job with no printer was saved as; empty when none was written.
    QString lastPdf() const;
    // Waits until no job is under way, at most the given time; true when idle.
    bool waitIdle(std::chrono::milliseconds limit) const;
    // How long a printer lookup may take before it counts as no printer.
    void setLookupLimit(std::chrono::milliseconds limit);

    struct State; // shared with the worker of a running job

private:
    std::shared_ptr<State> state_;
};

} // namespace forms
