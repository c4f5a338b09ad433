#pragma once

#include <QScrollArea>
#include <QVBoxLayout>
#include <vector>

// A page whose widgets scroll when the window is smaller than the design, so
// that each of them can be reached with the mouse and with Tab. The page's
// buttons stay where the window puts them, above the scrolled widgets; at
// the design size and larger nothing scrolls and nothing moves.
class PageScroll : public QScrollArea {
    Q_OBJECT
public:
    // Moves every child of `page` except `floating` onto the scrolled
    // content, keeping their positions.
    PageScroll(QWidget* page, const std::vector<QWidget*>& floating);

    QWidget* content() const { return widget(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepVisible(QWidget* focused);
    // While the page scrolls, the scrolled area ends above the buttons, so
    // that none of them lies over a scroll bar or a scrolled widget.
    void keepButtonsClear();

    QWidget* page_;
    std::vector<QWidget*> floating_;
    QVBoxLayout* layout_ = nullptr;
};
