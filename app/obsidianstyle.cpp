/*
 * Draws edits, check boxes and radio buttons with edges of its own over Fusion, and supplies the
 * palettes for both looks. The style routes three primitives to the helpers here and leaves the
 * others to Fusion. The helpers take their fills and accents from the option's palette, so the
 * same drawing serves a dark and a light window. The indicator size from pixelMetric() is what the
 * tick and dot are scaled to.
 */
#include "app/obsidianstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "app/dialogs.h"

namespace {

void setColor(QPalette& palette, QPalette::ColorRole role, const QColor& active,
              const QColor& disabled) {
    // Active and Inactive share a colour, so the window looks the same when it loses the focus.
    palette.setColor(QPalette::Active, role, active);
    palette.setColor(QPalette::Inactive, role, active);
    palette.setColor(QPalette::Disabled, role, disabled);
}

void setColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    setColor(palette, role, color, color);
}

QColor edgeColor(const QStyleOption& option) {
    // Tested first, so that a disabled widget does not light up under the mouse.
    if (!(option.state & QStyle::State_Enabled)) {
        return QColor(0x45, 0x48, 0x51);
    }
    if (option.state & (QStyle::State_HasFocus | QStyle::State_MouseOver)) {
        return option.palette.color(QPalette::Highlight).lighter(130);
    }
    return QColor(0x6a, 0x6e, 0x78);
}

// The accent as a tick or a dot: lighter on a dark box, as it is on a
// light one.
QColor markColor(const QStyleOption& option) {
    if (!(option.state & QStyle::State_Enabled)) {
        return option.palette.color(QPalette::Disabled, QPalette::Text);
    }
    const QColor accent = option.palette.color(QPalette::Highlight);
    const QColor box = option.palette.color(QPalette::Base);
    // Base decides, not the window colour, because the mark lies on it. The dark palette's Base
    // has a lightness of about 32, so the accent is brightened by half; on a white Base it is used
    // as it is.
    return box.lightness() < 128 ? accent.lighter(150) : accent;
}

void drawEditPanel(const QStyleOption& option, QPainter& painter) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    painter.fillRect(option.rect, option.palette.brush(QPalette::Base));
    // The fill is drawn even without a frame, for edits that have a line width of 0 or an option
    // of another type. The half-pixel inset centres the one-pixel pen on the outermost pixels, so
    // the line stays inside the rectangle.
    if (frame && frame->lineWidth > 0) {
        painter.setPen(edgeColor(option));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// A square box; a tick (or a dash for the third state) in the accent colour.
void drawCheckIndicator(const QStyleOption& option, QPainter& painter) {
    // A 13-pixel indicator gives a box from 1.5 to 11.5, 10 wide, with room for the smoothed edge.
    // The marks are fractions of that box and follow its size: the tick runs from (3.7, 6.7) down
    // to (5.7, 8.7) and up to (9.3, 4.3).
    const QRectF box = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edgeColor(option));
    painter.setBrush(option.palette.brush(QPalette::Base));
    painter.drawRoundedRect(box, 2, 2);
    painter.setPen(QPen(markColor(option), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal w = box.width();
    const qreal h = box.height();
    if (option.state & QStyle::State_On) {
        QPainterPath tick;
        tick.moveTo(box.left() + w * 0.22, box.top() + h * 0.52);
        tick.lineTo(box.left() + w * 0.42, box.top() + h * 0.72);
        tick.lineTo(box.left() + w * 0.78, box.top() + h * 0.28);
        // With a brush set, drawPath() would close the open tick and fill it as a triangle.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else if (option.state & QStyle::State_NoChange) {
        painter.drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                         QPointF(box.right() - w * 0.25, box.center().y()));
    }
}

// A ring; a dot in the accent colour when selected.
void drawRadioIndicator(const QStyleOption& option, QPainter& painter) {
    const QRectF ring = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edgeColor(option));
    painter.setBrush(option.palette.brush(QPalette::Base));
    painter.drawEllipse(ring);
    if (option.state & QStyle::State_On) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(markColor(option));
        // For a ring 10 wide the inset is 3 on each side, which leaves a dot 4 wide. There is no
        // pen, as an outline would make it larger.
        const qreal inset = ring.width() * 0.3;
        painter.drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace

// The proxy takes ownership of the Fusion style it is given.
ObsidianStyle::ObsidianStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("Obsidian"));
}

QPalette ObsidianStyle::standardPalette() const {
    const QColor text(0xe4, 0xe6, 0xeb);
    const QColor dimText(0x7c, 0x80, 0x88);
    // Roles not set below keep the values of a default palette. The setColor() calls with one
    // colour use it for the disabled state too; those with two dim it.
    QPalette p;
    setColor(p, QPalette::Window, QColor(0x2b, 0x2d, 0x33));
    setColor(p, QPalette::WindowText, text, dimText);
    // A disabled field moves from the dark Base almost to the window colour, so it seems to sink
    // into the window.
    setColor(p, QPalette::Base, QColor(0x1d, 0x1f, 0x24), QColor(0x28, 0x2a, 0x30));
    setColor(p, QPalette::AlternateBase, QColor(0x25, 0x27, 0x2d));
    setColor(p, QPalette::Text, text, dimText);
    setColor(p, QPalette::PlaceholderText, dimText);
    setColor(p, QPalette::Button, QColor(0x3a, 0x3d, 0x45));
    setColor(p, QPalette::ButtonText, text, dimText);
    setColor(p, QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    setColor(p, QPalette::Light, QColor(0x55, 0x59, 0x63));
    setColor(p, QPalette::Midlight, QColor(0x45, 0x48, 0x51));
    setColor(p, QPalette::Mid, QColor(0x30, 0x32, 0x38));
    setColor(p, QPalette::Dark, QColor(0x18, 0x19, 0x1d));
    setColor(p, QPalette::Shadow, QColor(0x0b, 0x0b, 0x0d));
    // A light accent with dark writing: the current cell stands out 3:1
    // from cells on the window colour as well as on the fields' colour,
    // which no accent under white writing can do on so dark a window.
    setColor(p, QPalette::Highlight, QColor(0xa4, 0x8c, 0xf0), QColor(0x4a, 0x4d, 0x55));
    setColor(p, QPalette::HighlightedText, QColor(0x11, 0x12, 0x16), dimText);
    setColor(p, QPalette::Link, QColor(0x9d, 0x8c, 0xf0));
    setColor(p, QPalette::LinkVisited, QColor(0xb7, 0x9c, 0xe8));
    setColor(p, QPalette::ToolTipBase, QColor(0x3a, 0x3d, 0x45));
    setColor(p, QPalette::ToolTipText, text);
    return p;
}

int ObsidianStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    // Width and height must stay equal, or the check box is no longer square and the radio ring
    // becomes an oval.
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 13;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void ObsidianStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    // The helpers change pen, brush and antialiasing, and the caller goes on with the same
    // painter. Each case therefore leaves by break, so that restore() is reached; a return inside
    // the switch would leave the saved state on the painter's stack. The three own cases also need
    // a non-null option.
    painter->save();
    switch (element) {
        case PE_PanelLineEdit:
            drawEditPanel(*option, *painter);
            break;
        case PE_IndicatorCheckBox:
            drawCheckIndicator(*option, *painter);
            break;
        case PE_IndicatorRadioButton:
            drawRadioIndicator(*option, *painter);
            break;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            break;
    }
    painter->restore();
}

QPalette defaultPalette() {
    // The style is needed only for its palette, which is returned by value, so it can be deleted
    // at the end of this function.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion->standardPalette();
    // Dark enough that white text on it reads 4,5:1 even in the window's
    // thin font, whose strokes seldom cover a pixel whole.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0x1a, 0x60, 0x9b));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

bool applyVisualStyle(const QString& name, Dialogs& dialogs) {
    // Case does not matter: "obsidian" names the style as well.
    if (name.compare(QStringLiteral("Obsidian"), Qt::CaseInsensitive) != 0) {
        dialogs.error(nullptr, QStringLiteral("Style '%1' not found").arg(name));
        QApplication::setPalette(defaultPalette());
        return false;
    }
    // Once setStyle() has it, the application owns the style and deletes it when another one is
    // set.
    auto* style = new ObsidianStyle;
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
    return true;
}
