/*
 * Decides whether a field or the window gets an undo or redo key. The filter sits on the
 * application, so it sees the events of every widget in `window` without being attached to each. A
 * line edit's modified flag, reset on focus arrival, is what fieldTakes() reads later.
 */
#include "app/undokeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

UndoKeys::UndoKeys(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

bool UndoKeys::fieldTakes(QWidget* field, bool redo) {
    if (qobject_cast<QAbstractSpinBox*>(field) != nullptr) {
        return false;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // A spin box types into a child line edit, which may be the one asked about.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr) {
            return false;
        }
        // Text typed on an earlier visit may still be undoable, so availability alone is not
        // enough.
        return edit->isModified() && (redo ? edit->isRedoAvailable() : edit->isUndoAvailable());
    }
    if (auto* text = qobject_cast<QTextEdit*>(field)) {
        return redo ? text->document()->isRedoAvailable() : text->document()->isUndoAvailable();
    }
    return true;
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // Editing starts anew: what the field held on arrival is no edit.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setModified(false);
        }
        return false;
    }
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo) ||
                      key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
    if ((!undo && !redo) || fieldTakes(widget, redo)) {
        return false;
    }
    // Not accepted: the key goes on to the window's undo or redo item.
    event->ignore();
    // True keeps the field from accepting the override, which would make it an ordinary key press.
    return true;
}
