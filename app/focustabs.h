#pragma once

#include <QTabBar>
#include <QTabWidget>

class QColor;
class QPalette;

// The accent colour, lightened (on a dark window) or darkened (on a light
// one) until it stands out 3:1 against the window's colour.
QColor focusMarkColor(const QPalette& palette);

// A tab bar whose keyboard focus is plain to see: a frame in the accent
// colour round the current tab. The toolkit's own mark is a faint tint that
// is lost in a dark style.
class FocusMarkTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;

    // Where the frame is drawn, inside the current tab.
    QRect focusMarkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class FocusMarkTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit FocusMarkTabWidget(QWidget* parent = nullptr);
};
