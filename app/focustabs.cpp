#include "app/focustabs.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "results/colours.h"

namespace {

constexpr double kLeastMarkContrast = 3.0;
constexpr int kMarkWidth = 2;
constexpr int kMarkInset = 2;

double luminance(const QColor& color) {
    return results::relativeLuminance(color.redF(), color.greenF(), color.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    return results::contrastRatio(luminance(a), luminance(b));
}

}  // namespace

QColor focusMarkColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    // Styles draw a tab in a shade between the window's and the buttons'
    // colours, a little lighter for the current one: the mark must stand out
    // against all of them.
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    const bool darkWindow = luminance(window) < results::kDarkLuminance;
    const auto weakest = [&](const QColor& mark) {
        return std::min({contrastRatio(mark, window), contrastRatio(mark, button),
                         contrastRatio(mark, button.lighter(110)),
                         contrastRatio(mark, button.lighter(130))});
    };
    QColor mark = palette.color(QPalette::Active, QPalette::Highlight);
    // Ten steps reach white or black from any accent.
    for (int step = 0; step < 10 && weakest(mark) < kLeastMarkContrast; ++step) {
        mark = darkWindow ? mark.lighter(120) : mark.darker(120);
    }
    return mark;
}

QRect FocusMarkTabBar::focusMarkRect() const {
    const int current = currentIndex();
    if (current < 0) {
        return {};
    }
    return tabRect(current).adjusted(kMarkInset, kMarkInset, -kMarkInset, -kMarkInset);
}

void FocusMarkTabBar::paintEvent(QPaintEvent* event) {
    QTabBar::paintEvent(event);
    if (!hasFocus() || currentIndex() < 0) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(focusMarkColor(palette()), kMarkWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the rectangle's edge: move it in by half its width.
    const QRectF inner = QRectF(focusMarkRect()).adjusted(1, 1, -1, -1);
    painter.drawRect(inner);
}

FocusMarkTabWidget::FocusMarkTabWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new FocusMarkTabBar(this));
}
