#include "app/studychart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

StudyChart::StudyChart(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("studyChart"));
    setAccessibleName(QStringLiteral("Диаграмма подбора аппарата"));
    setMinimumHeight(180);
}

void StudyChart::setPoints(std::vector<Point> points, const QString& valueTitle) {
    points_ = std::move(points);
    valueTitle_ = valueTitle;
    update();
}

QString StudyChart::label(double value) const {
    return QString::number(value, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(decimalSeparator_));
}

void StudyChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(60, 24, -20, -34);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawText(QRectF(area.left(), area.bottom() + 6, area.width(), 20), Qt::AlignCenter,
                     QStringLiteral("V, м^3"));
    painter.drawText(QRectF(4, 2, width() - 8, 20), Qt::AlignLeft, valueTitle_);
    if (points_.empty()) {
        return;
    }
    double maxV = 0;
    double maxValue = 0;
    for (const Point& p : points_) {
        maxV = std::max(maxV, p.volume);
        maxValue = std::max(maxValue, p.value);
    }
    maxV = maxV > 0 ? maxV : 1;
    maxValue = maxValue > 0 ? maxValue * 1.1 : 1;
    const auto at = [&](const Point& p) {
        return QPointF(area.left() + area.width() * p.volume / maxV,
                       area.bottom() - area.height() * p.value / maxValue);
    };
    painter.drawText(QRectF(0, area.top() - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                     label(maxValue));
    painter.drawText(QRectF(area.right() - 40, area.bottom() + 2, 40, 16), Qt::AlignRight,
                     label(maxV));
    QPainterPath line;
    line.moveTo(at(points_.front()));
    for (const Point& p : points_) {
        line.lineTo(at(p));
    }
    painter.setPen(QPen(QColor(0x3b, 0x82, 0xc4), 2));
    painter.drawPath(line);
    for (const Point& p : points_) {
        painter.setBrush(p.recommended ? QColor(Qt::red) : QColor(0x3b, 0x82, 0xc4));
        const double r = p.recommended ? 6 : 3.5;
        painter.drawEllipse(at(p), r, r);
    }
}
