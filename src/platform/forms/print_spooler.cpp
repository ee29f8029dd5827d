#include "platform/forms/print_spooler.h"

#include "platform/forms/module.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace forms {

struct PrintSpooler::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool busy = false;
    // A lookup still waiting inside the print server's library: no second one is started
    // beside it, so a dead server never collects a pile of blocked threads.
    bool lookupStuck = false;
    PrintOutcome outcome = PrintOutcome::None;
    QString pdf;
    std::chrono::milliseconds lookupLimit;
};

// Paints the job's image on a page at its true size: 1440 twips to the inch at the device's
// own resolution, centred across the sheet, half an inch from the top, never in the
// unprintable edge.
bool paintPage(QPagedPaintDevice& device, const PrintJob& job) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double dpi = device.logicalDpiX();
    QRectF target(0, 0, job.WidthTwips * dpi / 1440.0, job.HeightTwips * dpi / 1440.0);
    const QRect paper = device.pageLayout().fullRectPixels(int(dpi));
    const QRect printable = device.pageLayout().paintRectPixels(int(dpi));
    target.moveTo(std::max<double>(printable.left(), (paper.width() - target.width()) / 2),
                  std::max<double>(printable.top(), dpi / 2));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, job.Image, QRectF(QPointF(0, 0), QSizeF(job.Image.size())));
    return painter.end();
}

namespace {

// Qt PrintSupport lives in the printer's module, loaded by the first job; a printer is an
// opaque handle from it. Without the module there is no printer, and the PDF is written.
constexpr const char* PrintModule = "print";

struct PrinterFunctions {
    void* (*defaultPrinter)() = nullptr;
    void (*release)(void*) = nullptr;
    bool (*printOn)(const void*, const PrintJob*) = nullptr;
};

const PrinterFunctions& printerFunctions() {
    static const PrinterFunctions f = [] {
        PrinterFunctions r;
        std::string error;
        r.defaultPrinter = reinterpret_cast<void* (*)()>(
            moduleFunction(PrintModule, "sansu_print_default_printer", &error));
        r.release = reinterpret_cast<void (*)(void*)>(
            moduleFunction(PrintModule, "sansu_print_release", &error));
        r.printOn = reinterpret_cast<bool (*)(const void*, const PrintJob*)>(
            moduleFunction(PrintModule, "sansu_print_on", &error));
        if (!r.defaultPrinter || !r.release || !r.printOn) {
            qWarning("cannot load the printer's module: %s", error.c_str());
            r = {};
        }
        return r;
    }();
    return f;
}

// A printer handle from the module, released when the last copy goes.
using Printer = std::shared_ptr<void>;

PrintOutcome printOn(const Printer& printer, const PrintJob& job) {
    return printerFunctions().printOn(printer.get(), &job) ? PrintOutcome::Printed
                                                           : PrintOutcome::Failed;
}

// A file name from a window's title: characters no file system takes become "_".
QString fileStem(QString title) {
    const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : title)
        if (bad.contains(c) || c.isSpace() || c.unicode() < 0x20) c = '_';
    while (title.contains("__"))
        title.replace("__", "_");
    if (title.startsWith('_')) title.remove(0, 1);
    return title.isEmpty() ? QStringLiteral("いんさつ") : title;
}

// Saves the job as a one-page PDF in its folder; returns the path, empty when it failed.
QString saveAsPdf(const PrintJob& job) {
    if (job.PdfFolder.isEmpty() || !QDir().mkpath(job.PdfFolder)) return {};
    const QString stem =
        fileStem(job.Title) + "_" + QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    QString path = QDir(job.PdfFolder).filePath(stem + ".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(job.PdfFolder).filePath(stem + "-" + QString::number(n) + ".pdf");
    QPdfWriter pdf(path);
    pdf.setTitle(job.Title.isEmpty() ? job.DocName : job.Title);
    pdf.setCreator(job.DocName);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!paintPage(pdf, job)) {
        QFile::remove(path);
        return {};
    }
    return path;
}

// Tells the user where the PDF went, on the event thread, in a note that waits for no one.
void tellWhere(const QString& path) {
    QMetaObject::invokeMethod(
        qApp,
        [path] {
            auto* box = new QMessageBox(
                QMessageBox::Information, QStringLiteral("いんさつ"),
                QStringLiteral("プリンターが ないので、PDFに ほぞんしました。\n") + path,
                QMessageBox::Ok);
            box->setObjectName(QString::fromLatin1(PdfNoticeName));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->setAttribute(Qt::WA_ShowWithoutActivating); // the child's typing goes on
            box->show();
        },
        Qt::QueuedConnection);
}

// The default printer, or none when the server does not answer in time.
Printer lookUpDefaultPrinter(const std::shared_ptr<PrintSpooler::State>& st) {
    struct Slot {
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        Printer info;
    };
    const PrinterFunctions& module = printerFunctions();
    if (!module.defaultPrinter) return {};
    std::chrono::milliseconds limit;
    {
        std::lock_guard lock(st->mutex);
        if (st->lookupStuck) return {};
        st->lookupStuck = true;
        limit = st->lookupLimit;
    }
    auto slot = std::make_shared<Slot>();
    std::thread([slot, st, &module] {
        Printer info(module.defaultPrinter(), module.release);
        {
            std::lock_guard lock(slot->mutex);
            slot->info = info;
            slot->ready = true;
        }
        slot->done.notify_all();
        std::lock_guard lock(st->mutex);
        st->lookupStuck = false;
    }).detach();
    std::unique_lock lock(slot->mutex);
    if (!slot->done.wait_for(lock, limit, [&] { return slot->ready; })) return {};
    return slot->info;
}
} // namespace

PrintSpooler::PrintSpooler(std::chrono::milliseconds lookupLimit)
    : state_(std::make_shared<State>()) {
    state_->lookupLimit = lookupLimit;
}

PrintSpooler::~PrintSpooler() = default; // a running job keeps the state it shares alive

bool PrintSpooler::submit(PrintJob job) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->busy) return false;
        state_->busy = true;
    }
    std::thread([st = state_, job = std::move(job)] {
        const Printer printer = lookUpDefaultPrinter(st);
        const PrintOutcome outcome = printer ? printOn(printer, job) : PrintOutcome::NoPrinter;
        const QString pdf = outcome == PrintOutcome::NoPrinter ? saveAsPdf(job) : QString();
        if (!pdf.isEmpty()) tellWhere(pdf);
        {
            std::lock_guard lock(st->mutex);
            st->busy = false;
            st->outcome = outcome;
            st->pdf = pdf;
        }
        st->changed.notify_all();
    }).detach();
    return true;
}

bool PrintSpooler::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->busy;
}

bool PrintSpooler::lookupPending() const {
    std::lock_guard lock(state_->mutex);
    return state_->lookupStuck;
}

PrintOutcome PrintSpooler::lastOutcome() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcome;
}

QString PrintSpooler::lastPdf() const {
    std::lock_guard lock(state_->mutex);
    return state_->pdf;
}

bool PrintSpooler::waitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return !state_->busy; });
}

void PrintSpooler::setLookupLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(state_->mutex);
    state_->lookupLimit = limit;
}

} // namespace forms
