#include "platform/charts/chart.h"

#include "platform/forms/widgets.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace forms {

void Chart::layout(ChartProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Chart::create(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setGeometry(pixelRect(p_.At));
    view->setAccessibleName(toQString(p_.Title)); // a screen reader names the chart by its title
    QChart* chart = view->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    QFont title = toQFont(p_.Font);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitle(toQString(p_.Title));
    QFont small = toQFont(p_.Font);
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
    // The axes stay for the life of the widget; only the lines and the ranges change.
    auto* x = new QDateTimeAxis;
    x->setFormat("M/d");
    x->setTickCount(6);
    x->setLabelsFont(small);
    auto* y = new QValueAxis;
    y->setLabelFormat("%d");
    y->setTickCount(6);
    y->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->legend()->setFont(small);
    chart->legend()->setAlignment(Qt::AlignBottom);
    widget_ = view; // draw() reads it
    draw();
    return view;
}

void Chart::setTitle(const std::string& title) {
    p_.Title = title;
    if (!widget_) return;
    static_cast<QChartView*>(widget_)->chart()->setTitle(toQString(title));
    widget_->setAccessibleName(toQString(title));
}

void Chart::setLines(std::vector<ChartLine> lines) {
    lines_ = std::move(lines);
    if (widget_) draw();
}

std::vector<std::string> Chart::dayLabels() const {
    std::vector<std::string> out;
    if (!widget_) return out;
    QChart* chart = static_cast<QChartView*>(widget_)->chart();
    const auto* x = static_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).front());
    const int ticks = x->tickCount();
    const qint64 from = x->min().toMSecsSinceEpoch(), to = x->max().toMSecsSinceEpoch();
    for (int i = 0; i < ticks; ++i)
        out.push_back(
            QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / std::max(1, ticks - 1))
                .toString(x->format())
                .toStdString());
    return out;
}

size_t Chart::pointCount() const {
    size_t n = 0;
    for (const ChartLine& l : lines_)
        n += l.Points.size();
    return n;
}

namespace {
// Colours of the second and later lines, easy to tell apart on screen and on paper.
constexpr Color LineColors[] = {0x000080FF, 0x00008000, 0x00C000C0, 0x00808000,
                                0x00004080, 0x00FF8000, 0x00808080};
} // namespace

void Chart::draw() {
    QChart* chart = static_cast<QChartView*>(widget_)->chart();
    auto* x = static_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).front());
    auto* y = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
    chart->removeAllSeries();

    // Dates along the bottom: the days of the points, the last week when there is none.
    const qint64 day = 24LL * 3600 * 1000;
    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
    double top = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto* s = new QLineSeries;
        s->setName(toQString(lines_[i].Name));
        s->setPointsVisible(true);
        QPen pen(toQColor(i == 0 ? p_.LineColor : LineColors[(i - 1) % std::size(LineColors)]));
        pen.setWidthF(1.5);
        s->setPen(pen);
        QList<QPointF> at;
        at.reserve(qsizetype(lines_[i].Points.size()));
        for (const ChartPoint& p : lines_[i].Points) {
            at.append({p.When, p.Value});
            top = std::max(top, p.Value);
            first = std::min(first, qint64(p.When));
            last = std::max(last, qint64(p.When));
        }
        s->replace(at);
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    if (first > last) {
        last = QDateTime::currentMSecsSinceEpoch();
        first = last - 7 * day;
    }
    // Whole days, each tick at a midnight a whole number of days apart, so every label names
    // its own day once: at most seven of them.
    const QDate from = QDateTime::fromMSecsSinceEpoch(first).date();
    const QDate to = QDateTime::fromMSecsSinceEpoch(last).date().addDays(1);
    const int span = int(std::max<qint64>(1, from.daysTo(to)));
    const int step = (span + 5) / 6;
    const int days = (span + step - 1) / step * step;
    x->setRange(from.startOfDay(), from.addDays(days).startOfDay());
    x->setTickCount(days / step + 1);
    if (p_.Max > p_.Min) {
        y->setRange(p_.Min, p_.Max);
    } else {
        y->setRange(0, std::max(10.0, std::ceil(top * 1.1 / 10) * 10));
        y->applyNiceNumbers(); // 0, 50, 100 … rather than 0, 62, 124
    }
    chart->legend()->setVisible(lines_.size() > 1 ||
                                (lines_.size() == 1 && !lines_.front().Name.empty()));
}

} // namespace forms
