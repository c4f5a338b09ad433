#include "app/scrollbox.h"

#include <algorithm>

namespace {

// White paper with black writing in every style, as the rows' box has
// always been; disabled edits greyed as on a light window. The accent is
// deepened so that ticks drawn in a lighter shade of it stand out on white.
QPalette whitePaper(QPalette palette) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Highlight, QColor(0x4a, 0x2c, 0xa6));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6d, 0x6d, 0x6d));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6d, 0x6d, 0x6d));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6d, 0x6d, 0x6d));
    return palette;
}

}  // namespace

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_->setPalette(whitePaper(content_->palette()));
    content_->setBackgroundRole(QPalette::Base);
    content_->setAutoFillBackground(true);
    setWidget(content_);
    setWidgetResizable(true);
}

QWidget* ScrollBox::header(int height) {
    if (header_ == nullptr) {
        header_ = new QWidget(this);
        header_->setObjectName(objectName() + QStringLiteral("Header"));
        header_->setPalette(content_->palette());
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
