#pragma once

#include <QScrollArea>

// A borderless scroll box on white paper that scrolls vertically
// only. Children are placed on content() at absolute positions; the content
// grows to hold the lowest of them.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent);

    QWidget* content() const { return content_; }
    // Makes the scrollable height reach the bottom of the lowest child.
    void fitContent();

private:
    QWidget* content_;
};
