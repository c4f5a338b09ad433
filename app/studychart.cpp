/*
 * Plots one value against apparatus volume as a line with markers, painted entirely from the data
 * last handed over. setPoints only stores its arguments and schedules a repaint; paintEvent then
 * derives both scales through ticks, whose last value becomes the end of the axis. Axes and titles
 * are drawn even without points, when the stored reason fills the plot area.
 */
#include "app/studychart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

StudyChart::StudyChart(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("studyChart"));
    setAccessibleName(QStringLiteral("Диаграмма подбора аппарата"));
    setMinimumHeight(180);
}

void StudyChart::setPoints(std::vector<Point> points, const QString& valueTitle,
                           const QString& emptyReason) {
    points_ = std::move(points);
    valueTitle_ = valueTitle;
    emptyReason_ = emptyReason;
    update();
}

QString StudyChart::label(double value) const {
    // Four significant digits keep the labels short: with a comma as separator 0.25 shows as 0,25,
    // while 12500 takes the exponent form 1,25e+04.
    return QString::number(value, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(decimalSeparator_));
}

std::vector<double> StudyChart::ticks(double most, int count) {
    if (!(most > 0) || !std::isfinite(most) || count < 1) {
        // paintEvent divides by the last tick, so it must not be 0, as it would be when all
        // volumes or all values are 0.
        return {0, 1};
    }
    // For most = 99.75 and count = 5, rough is 19.95 and power 10; factor 1 gives 10, too small,
    // factor 2 gives 20, so the ticks run from 0 to 100 by 20.
    const double rough = most / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    std::vector<double> values;
    for (int k = 0; values.empty() || values.back() < most; ++k) {
        // Multiplying by k instead of adding step after step keeps rounding errors from piling up.
        values.push_back(k * step);
    }
    return values;
}

void StudyChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(64, 26, -24, -40);
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    painter.drawText(QRectF(4, 2, width() - 8, 20), Qt::AlignLeft, valueTitle_);
    painter.drawText(QRectF(area.left(), area.bottom() + 20, area.width(), 18), Qt::AlignCenter,
                     QStringLiteral("Объем аппарата V, м^3"));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    if (points_.empty()) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, emptyReason_);
        return;
    }
    double maxV = 0;
    double maxValue = 0;
    for (const Point& p : points_) {
        maxV = std::max(maxV, p.volume);
        maxValue = std::max(maxValue, p.value);
    }
    const std::vector<double> xTicks = ticks(maxV, 6);
    // The 5 % of headroom can add a step: a peak of 95 gives ticks to 100, a peak of 100 gives
    // ticks to 150.
    const std::vector<double> yTicks = ticks(maxValue * 1.05, 5);
    const double xMost = xTicks.back();
    const double yMost = yTicks.back();
    const auto x = [&](double v) { return area.left() + area.width() * v / xMost; };
    // Widget y grows downwards, so values are subtracted from the bottom edge.
    const auto y = [&](double v) { return area.bottom() - area.height() * v / yMost; };
    QColor grid = text;
    grid.setAlpha(50);
    for (const double t : xTicks) {
        painter.setPen(text);
        painter.drawLine(QPointF(x(t), area.bottom()), QPointF(x(t), area.bottom() + 4));
        painter.drawText(QRectF(x(t) - 30, area.bottom() + 5, 60, 14), Qt::AlignCenter, label(t));
    }
    for (const double t : yTicks) {
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), y(t)), QPointF(area.right(), y(t)));
        painter.setPen(text);
        painter.drawLine(QPointF(area.left() - 4, y(t)), QPointF(area.left(), y(t)));
        painter.drawText(QRectF(0, y(t) - 8, area.left() - 6, 16),
                         Qt::AlignRight | Qt::AlignVCenter, label(t));
    }
    QPainterPath line;
    line.moveTo(x(points_.front().volume), y(points_.front().value));
    // Points are joined in the order given, not sorted by volume.
    for (const Point& p : points_) {
        line.lineTo(x(p.volume), y(p.value));
    }
    painter.setPen(QPen(QColor(0x3b, 0x82, 0xc4), 2));
    painter.drawPath(line);
    for (const Point& p : points_) {
        painter.setBrush(p.recommended ? QColor(Qt::red) : QColor(0x3b, 0x82, 0xc4));
        const double r = p.recommended ? 6 : 3.5;
        painter.drawEllipse(QPointF(x(p.volume), y(p.value)), r, r);
    }
}
