/*
 * Draws the window icon from vector shapes and packs one pixmap per size, 16 to 64 pixels, into a
 * single QIcon.
 */
#include "app/appicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap reactor(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in a 32 by 32 space; at size 64 the 1.6 pen comes out 3.2
    // pixels wide.
    painter.scale(size / 32.0, size / 32.0);
    // Vessel with a dished bottom, filled two thirds with the batch.
    QPainterPath vessel;
    vessel.addRoundedRect(QRectF(6, 5, 20, 24), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3a, 0x3d, 0x45));
    painter.drawPath(vessel);
    // The clip keeps the batch within the rounded bottom. It must be gone before the outline,
    // whose outer half it would cut away.
    painter.save();
    painter.setClipPath(vessel);
    painter.setBrush(QColor(0x7a, 0x5c, 0xd6));
    painter.drawRect(QRectF(6, 14, 20, 16));
    painter.restore();
    painter.setPen(QPen(QColor(0xe4, 0xe6, 0xeb), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(vessel);
    // Agitator shaft and blades.
    painter.drawLine(QPointF(16, 1), QPointF(16, 23));
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    return pixmap;
}

}  // namespace

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(reactor(size));
    }
    return icon;
}
