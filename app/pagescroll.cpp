/*
 * Moves a page's fixed-position widgets onto a scrolled content widget once, in the constructor,
 * and from then on reacts to events. The content's minimum size records the extent of the design
 * and later decides whether the page counts as scrolling. Events of the page and its floating
 * buttons reach the event filter, which sets the bottom margin of the page's layout, while focus
 * changes in the application scroll the focused widget into view.
 */
#include "app/pagescroll.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The lowest and rightmost extent of the widgets on `content`.
QSize extentOf(const QWidget* content) {
    QSize extent;
    for (const QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QRect::right() is x + width - 1, hence the + 1: a child at x 10 with width 100 needs
        // 110.
        extent =
            extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    }
    return extent;
}

}  // namespace

PageScroll::PageScroll(QWidget* page, const std::vector<QWidget*>& floating)
    : QScrollArea(page), page_(page), floating_(floating) {
    setObjectName(page->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != this && std::find(floating.begin(), floating.end(), child) == floating.end()) {
            const QRect geometry = child->geometry();
            // setParent() hides a widget and moves it to (0, 0), so place and visibility are read
            // before it and put back after.
            const bool hidden = child->isHidden();
            child->setParent(content);
            child->setGeometry(geometry);
            child->setHidden(hidden);
        }
    }
    // Must follow the moves, as it measures the content's children. The content can grow with the
    // window but not shrink below this.
    content->setMinimumSize(extentOf(content));
    setWidget(content);
    setWidgetResizable(true);
    layout_ = new QVBoxLayout(page);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(this);
    page->installEventFilter(this);
    for (QWidget* button : floating) {
        // The scroll area is a later child of the page and covers it, so the buttons must be
        // raised above it.
        button->raise();
        button->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepVisible(now); });
}

bool PageScroll::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
        type == QEvent::Hide) {
        keepButtonsClear();
    }
    return QScrollArea::eventFilter(watched, event);
}

void PageScroll::keepButtonsClear() {
    const QSize extent = content()->minimumSize();
    const bool scrolls = page_->width() < extent.width() || page_->height() < extent.height();
    int top = page_->height();
    for (const QWidget* button : floating_) {
        if (!button->isHidden()) {
            top = std::min(top, button->y());
        }
    }
    // With a page 600 high and the topmost shown button at y 560, the margin is 600 - 560 + 2 =
    // 42.
    const int bottom = scrolls ? std::max(0, page_->height() - top + 2) : 0;
    if (layout_->contentsMargins().bottom() != bottom) {
        layout_->setContentsMargins(0, 0, 0, bottom);
    }
}

// Also where the focus moves by a click or by the program, not only by Tab.
void PageScroll::keepVisible(QWidget* focused) {
    // `focused` is null when no widget has the focus; floating buttons are not on the content and
    // cause no scrolling.
    if (focused && content()->isAncestorOf(focused)) {
        ensureWidgetVisible(focused);
    }
}
