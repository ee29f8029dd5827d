#include "platform/forms/chart.h"

#include "platform/forms/widgets.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace forms {

void Chart::layout(ChartProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Chart::create(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setGeometry(pixelRect(p_.At));
    QChart* chart = view->chart();
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    QFont title = toQFont(p_.Font);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->setTitle(toQString(p_.Title));
    widget_ = view; // draw() reads it
    draw();
    return view;
}

void Chart::setTitle(const std::string& title) {
    p_.Title = title;
    if (widget_) static_cast<QChartView*>(widget_)->chart()->setTitle(toQString(title));
}

void Chart::setPoints(std::vector<ChartPoint> points) {
    points_ = std::move(points);
    if (widget_) draw();
}

void Chart::draw() {
    QChart* chart = static_cast<QChartView*>(widget_)->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }

    auto* series = new QLineSeries;
    series->setPointsVisible(true);
    QPen pen(toQColor(p_.LineColor));
    pen.setWidthF(1.5);
    series->setPen(pen);
    QList<QPointF> at;
    at.reserve(qsizetype(points_.size()));
    double top = 0;
    for (const ChartPoint& p : points_) {
        at.append({p.When, p.Value});
        top = std::max(top, p.Value);
    }
    series->replace(at);
    chart->addSeries(series);

    // Dates along the bottom: the span of the points, a day either side of a single one, the
    // last week when there is none.
    const qint64 day = 24LL * 3600 * 1000;
    qint64 first = QDateTime::currentMSecsSinceEpoch() - 7 * day, last = first + 7 * day;
    if (!points_.empty()) {
        first = qint64(points_.front().When);
        last = qint64(points_.back().When);
        for (const ChartPoint& p : points_) {
            first = std::min(first, qint64(p.When));
            last = std::max(last, qint64(p.When));
        }
        const qint64 pad = std::max<qint64>((last - first) / 20, day / 2);
        first -= pad;
        last += pad;
    }
    QFont small = toQFont(p_.Font);
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
    auto* x = new QDateTimeAxis;
    x->setFormat("M/d");
    x->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    x->setTickCount(6);
    x->setLabelsFont(small);
    auto* y = new QValueAxis;
    const double max = p_.Max > p_.Min ? p_.Max : std::max(10.0, std::ceil(top * 1.1 / 10) * 10);
    y->setRange(p_.Max > p_.Min ? p_.Min : 0, max);
    y->setLabelFormat("%d");
    y->setTickCount(6);
    if (p_.Max <= p_.Min) y->applyNiceNumbers(); // 0, 50, 100 … rather than 0, 62, 124
    y->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace forms
