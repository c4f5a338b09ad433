#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class RichEdit;

// The find bar under the report pane: matches of the text typed are marked
// as it is typed; Enter and F3 go to the next, Shift+F3 to the previous.
// Ctrl+F (from anywhere in `window`) shows the report and puts the caret in
// the bar; Ctrl++, Ctrl+−, Ctrl+0 zoom the pane while the report page shows.
class ReportFind : public QWidget {
    Q_OBJECT
public:
    ReportFind(RichEdit* pane, QWidget* page, QWidget* window, std::function<void()> showPage);

    QLineEdit* field() const { return field_; }
    // Goes to the next (or previous) match; says so when there is none.
    void findNext(bool backward);

private:
    void textChanged(const QString& text);
    void addShortcuts(QWidget* page, QWidget* window);

    RichEdit* pane_;
    QLineEdit* field_;
    QLabel* count_;
    std::function<void()> showPage_;
};
