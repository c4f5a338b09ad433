/*
 * Gives the caption line of a group box its own tooltip and pointer without subclassing the box.
 * The constructor makes the object a child of the box and its event filter, so it lives no longer
 * than the box; eventFilter then sorts the box's events and asks captionRect whether a position
 * lies on the caption. Tooltip requests and left clicks there are consumed, while the other events
 * go on to the box.
 */
#include "app/captionhelp.h"

#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolTip>

CaptionHelp::CaptionHelp(QGroupBox* box, const QString& text)
    : QObject(box), box_(box), text_(text) {
    box->setWhatsThis(text);
    // Without tracking, move events come only while a button is held, and the pointer would not
    // change on hovering.
    box->setMouseTracking(true);
    box->installEventFilter(this);
}

// The whole line of the caption, across the box: the style's label rect can
// fall a few pixels short of the drawn text, which would leave the "[?]" at
// its end without help.
QRect CaptionHelp::captionRect(const QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // bottom() is the last row inside the label, hence the + 1: a label over rows 0 to 17 gives a
    // height of 18.
    return {0, 0, box->width(), label.bottom() + 1};
}

bool CaptionHelp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            if (!captionRect(box_).contains(help->pos())) {
                return false;
            }
            show(help->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            if (mouse->button() != Qt::LeftButton || !captionRect(box_).contains(pos)) {
                return false;
            }
            show(box_->mapToGlobal(pos));
            return true;
        }
        case QEvent::MouseMove:
            followPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
            return false;
        case QEvent::Leave:
            box_->unsetCursor();
            return false;
        default:
            return false;
    }
}

void CaptionHelp::show(const QPoint& globalPos) {
    // Given the rectangle, Qt hides the tip once the pointer leaves the caption line.
    QToolTip::showText(globalPos, text_, box_, captionRect(box_));
}

void CaptionHelp::followPointer(const QPoint& pos) {
    if (captionRect(box_).contains(pos)) {
        box_->setCursor(Qt::WhatsThisCursor);
    } else {
        box_->unsetCursor();
    }
}
