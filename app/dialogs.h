#pragma once

#include <QString>

class QWidget;
class QPrinter;

// The answers to "Сохранить изменения?".
enum class UnsavedChoice { Save, Discard, Cancel };

// Modal boxes and file dialogs go through this interface so that tests can
// replace them and never block on a modal window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // The standard error box for errors raised by the platform layer.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // An information box (About).
    virtual void about(QWidget* parent, const QString& title, const QString& text) = 0;
    // File dialogs; an empty result means the user cancelled. `filter` uses
    // Qt's syntax ("Name (*.ext);;..."); `selectedFilter` may be null.
    // `start` is the folder the dialog opens in, or a file name it proposes.
    virtual QString openFileName(QWidget* parent, const QString& filter, const QString& start) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter,
                                 const QString& start) = 0;
    // Whether an existing file may be replaced; the dialogs never ask
    // themselves, since the name written can still gain a suffix.
    virtual bool askReplace(QWidget* parent, const QString& path) = 0;
    // The print dialog; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter* printer) = 0;
    // Asked before edits not saved would be thrown away.
    virtual UnsavedChoice askSaveChanges(QWidget* parent) = 0;
    // An error box that offers a remedy: true when the user took it by the
    // button `action`. Without a box of its own, the remedy is declined.
    virtual bool offer(QWidget* parent, const QString& text, const QString& action) {
        error(parent, text);
        (void)action;
        return false;
    }
};

// The real dialogs.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    void about(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& filter, const QString& start) override;
    QString saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter,
                         const QString& start) override;
    bool askReplace(QWidget* parent, const QString& path) override;
    bool choosePrinter(QWidget* parent, QPrinter* printer) override;
    UnsavedChoice askSaveChanges(QWidget* parent) override;
    bool offer(QWidget* parent, const QString& text, const QString& action) override;
};
