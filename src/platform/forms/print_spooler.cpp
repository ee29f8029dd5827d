#include "platform/forms/print_spooler.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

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
    std::chrono::milliseconds lookupLimit;
};

namespace {

PrintOutcome printOn(const QPrinterInfo& info, const PrintJob& job) {
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(job.DocName);
    // Every window fits a portrait sheet, and CUPS turns landscape pages round.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return PrintOutcome::Failed;
    // True size: 1440 twips to the inch at the printer's own resolution.
    const double dpi = printer.resolution();
    QRectF target(0, 0, job.WidthTwips * dpi / 1440.0, job.HeightTwips * dpi / 1440.0);
    // Centred across the sheet, half an inch from the top, never in the unprintable edge.
    const QRect paper = printer.pageLayout().fullRectPixels(int(dpi));
    const QRect printable = printer.pageLayout().paintRectPixels(int(dpi));
    target.moveTo(std::max<double>(printable.left(), (paper.width() - target.width()) / 2),
                  std::max<double>(printable.top(), dpi / 2));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, job.Image, QRectF(QPointF(0, 0), QSizeF(job.Image.size())));
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

// The default printer, or a null one when the server does not answer in time.
QPrinterInfo lookUpDefaultPrinter(const std::shared_ptr<PrintSpooler::State>& st) {
    struct Slot {
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        QPrinterInfo info;
    };
    std::chrono::milliseconds limit;
    {
        std::lock_guard lock(st->mutex);
        if (st->lookupStuck) return {};
        st->lookupStuck = true;
        limit = st->lookupLimit;
    }
    auto slot = std::make_shared<Slot>();
    std::thread([slot, st] {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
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
        const QPrinterInfo info = lookUpDefaultPrinter(st);
        const PrintOutcome outcome = info.isNull() ? PrintOutcome::NoPrinter : printOn(info, job);
        {
            std::lock_guard lock(st->mutex);
            st->busy = false;
            st->outcome = outcome;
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

bool PrintSpooler::waitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return !state_->busy; });
}

void PrintSpooler::setLookupLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(state_->mutex);
    state_->lookupLimit = limit;
}

} // namespace forms
