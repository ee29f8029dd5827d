#include "platform/forms/print_spooler.h"

#include "platform/forms/module.h"
#include "platform/forms/widgets.h"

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

void setUpA4(QPagedPaintDevice& device, Orientation turned) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     turned == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

bool paintDocument(QPagedPaintDevice& device, const Document& doc) {
    QPainter painter;
    if (doc.Pages.empty() || !painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double dpm = device.logicalDpiX() / 25.4; // dots per millimetre
    auto rect = [dpm](double l, double t, double w, double h) {
        return QRectF(l * dpm, t * dpm, w * dpm, h * dpm);
    };
    for (size_t n = 0; n < doc.Pages.size(); ++n) {
        if (n > 0 && !device.newPage()) return false;
        const DocPage& page = doc.Pages[n];
        for (const DocLine& l : page.Lines) {
            painter.setPen(QPen(toQColor(l.LineColor), l.Width * dpm));
            painter.drawLine(QPointF(l.X1 * dpm, l.Y1 * dpm), QPointF(l.X2 * dpm, l.Y2 * dpm));
        }
        for (const DocBox& b : page.Boxes) {
            painter.setBrush(b.Filled ? QBrush(toQColor(b.FillColor)) : QBrush(Qt::NoBrush));
            painter.setPen(QPen(toQColor(b.LineColor), b.LineWidth * dpm));
            painter.drawRect(rect(b.Left, b.Top, b.Width, b.Height));
        }
        for (const DocText& t : page.Texts) {
            QFont font = toQFont(t.Font);
            font.setPixelSize(std::max(1, int(std::lround(t.Font.Size * dpm * 25.4 / 72.0))));
            painter.setFont(font);
            painter.setPen(toQColor(t.ForeColor));
            const Qt::Alignment h = t.Alignment == Align::Right    ? Qt::AlignRight
                                    : t.Alignment == Align::Center ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
            painter.drawText(rect(t.Left, t.Top, t.Width, t.Height), h | Qt::AlignVCenter,
                             toQString(t.Text));
        }
    }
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
    bool (*printDocumentOn)(const void*, const DocumentJob*) = nullptr;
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
        r.printDocumentOn = reinterpret_cast<bool (*)(const void*, const DocumentJob*)>(
            moduleFunction(PrintModule, "sansu_print_document_on", &error));
        if (!r.defaultPrinter || !r.release || !r.printOn || !r.printDocumentOn) {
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
PrintOutcome printOn(const Printer& printer, const DocumentJob& job) {
    return printerFunctions().printDocumentOn(printer.get(), &job) ? PrintOutcome::Printed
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

// A new file in the folder named from the title, the date and the time; empty when the
// folder cannot be made.
QString newPdfPath(const QString& folder, const QString& title) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    const QString stem =
        fileStem(title) + "_" + QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    QString path = QDir(folder).filePath(stem + ".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + "-" + QString::number(n) + ".pdf");
    return path;
}

// Saves the job as a document of its pages; returns the path, empty when it failed.
QString saveAsPdf(const DocumentJob& job) {
    const QString title = toQString(job.Doc.Title);
    const QString path = newPdfPath(job.PdfFolder, title);
    if (path.isEmpty()) return {};
    QPdfWriter pdf(path);
    pdf.setTitle(title.isEmpty() ? job.DocName : title);
    pdf.setCreator(job.DocName);
    pdf.setResolution(600);
    setUpA4(pdf, job.Doc.Turned);
    if (!paintDocument(pdf, job.Doc)) {
        QFile::remove(path);
        return {};
    }
    return path;
}

// Saves the job as a one-page PDF in its folder; returns the path, empty when it failed.
QString saveAsPdf(const PrintJob& job) {
    const QString path = newPdfPath(job.PdfFolder, job.Title);
    if (path.isEmpty()) return {};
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

namespace {
// Runs a job of either kind on a worker: the lookup, then the printer or the PDF.
template <class Job> bool start(const std::shared_ptr<PrintSpooler::State>& state, Job job) {
    {
        std::lock_guard lock(state->mutex);
        if (state->busy) return false;
        state->busy = true;
    }
    std::thread([st = state, job = std::move(job)] {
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
} // namespace

bool PrintSpooler::submit(PrintJob job) {
    return start(state_, std::move(job));
}

bool PrintSpooler::submit(DocumentJob job) {
    return start(state_, std::move(job));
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
