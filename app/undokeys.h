#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y reach the window's input history from
// every field of `window`. A text field keeps them for its own undo only
// while it is being edited (it was changed since it got the focus and has
// something to undo or redo); a count always leaves them to the history;
// the report pane keeps them while it has the user's typing to undo.
class UndoKeys : public QObject {
    Q_OBJECT
public:
    explicit UndoKeys(QWidget* window);

    // Whether `field` undoes (`redo` false) or redoes `keys` itself.
    static bool fieldTakes(QWidget* field, bool redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
