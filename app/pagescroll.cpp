#include "app/pagescroll.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The lowest and rightmost extent of the widgets on `content`.
QSize extentOf(const QWidget* content) {
    QSize extent;
    for (const QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent =
            extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    }
    return extent;
}

}  // namespace

PageScroll::PageScroll(QWidget* page, const std::vector<QWidget*>& floating) : QScrollArea(page) {
    setObjectName(page->objectName() + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != this && std::find(floating.begin(), floating.end(), child) == floating.end()) {
            const QRect geometry = child->geometry();
            const bool hidden = child->isHidden();
            child->setParent(content);
            child->setGeometry(geometry);
            child->setHidden(hidden);
        }
    }
    content->setMinimumSize(extentOf(content));
    setWidget(content);
    setWidgetResizable(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    for (QWidget* button : floating) {
        button->raise();
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepVisible(now); });
}

// Also where the focus moves by a click or by the program, not only by Tab.
void PageScroll::keepVisible(QWidget* focused) {
    if (focused && content()->isAncestorOf(focused)) {
        ensureWidgetVisible(focused);
    }
}
