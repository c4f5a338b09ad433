#include "app/scrollbox.h"

#include <algorithm>

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The fields' paper of the look: white in the light one.
    content_->setBackgroundRole(QPalette::Base);
    content_->setAutoFillBackground(true);
    setWidget(content_);
    setWidgetResizable(true);
}

QWidget* ScrollBox::header(int height) {
    if (header_ == nullptr) {
        header_ = new QWidget(this);
        header_->setObjectName(objectName() + QStringLiteral("Header"));
        header_->setBackgroundRole(QPalette::Base);
        header_->setAutoFillBackground(true);
        header_->setGeometry(0, 0, viewport()->width(), height);
        header_->raise();
    }
    return header_;
}

void ScrollBox::fitContent() {
    int bottom = 0;
    for (const QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    content_->setMinimumHeight(bottom);
    // The content keeps its old height until the area sizes it again; a
    // shorter list would otherwise leave blank room and the old range.
    setWidgetResizable(true);
}

void ScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (header_ != nullptr) {
        header_->resize(viewport()->width(), header_->height());
    }
}
