#include "app/scrollbox.h"

#include <algorithm>

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Base);
    content_->setBackgroundRole(QPalette::Base);
    content_->setAutoFillBackground(true);
    setWidget(content_);
    setWidgetResizable(true);
}

void ScrollBox::fitContent() {
    int bottom = 0;
    for (const QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    content_->setMinimumHeight(bottom);
}
