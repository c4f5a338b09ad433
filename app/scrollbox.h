#pragma once

#include <QScrollArea>

// A borderless scroll box on the look's paper that scrolls vertically
// only. Children are placed on content() at absolute positions; the content
// grows to hold the lowest of them.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent);

    QWidget* content() const { return content_; }
    // A strip of the given height over the top of the view that does not
    // scroll: column titles placed on it stay in view while the rows scroll
    // beneath. At the top of the scroll range it covers the same room as the
    // content's own top strip.
    QWidget* header(int height);
    // Makes the scrollable height reach the bottom of the lowest child, and
    // no further, also after rows were removed.
    void fitContent();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QWidget* header_ = nullptr;
};
