/*
 * Puts the program's messages and questions to the user in modal Qt dialogs and returns plain
 * answers. Both file dialogs go through chosenFile, which prepares the dialog, runs it and has its
 * size remembered, so a change there affects opening and saving alike. Closing a question without
 * a choice gives the cautious answer: nothing is replaced, the unsaved edits lead to Cancel, and
 * an offer is not taken.
 */
#include "app/dialogs.h"

#include "app/filelist.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Kalmeno");

// The one file the user chose in `dialog`; empty when cancelled.
QString chosenFile(QFileDialog& dialog) {
    // The preparation has to come before exec and the size is read after it, while the dialog
    // still exists. The size is kept on cancelling too.
    filelist::prepare(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    filelist::rememberSize(dialog);
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    return accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::about(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::about(parent, title, text);
}

QString QtDialogs::openFileName(QWidget* parent, const QString& filter, const QString& start) {
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter,
                                const QString& start) {
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks before replacing, once the final name is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // selectedFilter works both ways and may be null: a filter passed in is preselected, and after
    // a choice it holds the one in use. On cancelling it is left as it was.
    if (selectedFilter != nullptr && !selectedFilter->isEmpty()) {
        dialog.selectNameFilter(*selectedFilter);
    }
    const QString chosen = chosenFile(dialog);
    if (!chosen.isEmpty() && selectedFilter != nullptr) {
        *selectedFilter = dialog.selectedNameFilter();
    }
    return chosen;
}

bool QtDialogs::askReplace(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, kTitle,
                    QString::fromUtf8("Файл \"%1\" уже существует. Заменить его?")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QString::fromUtf8("Заменить"), QMessageBox::AcceptRole);
    // Cancel is the default button, so pressing Enter without reading does not replace the file.
    box.setDefaultButton(box.addButton(QString::fromUtf8("Отмена"), QMessageBox::RejectRole));
    box.exec();
    // With buttons added by hand, the result of exec is not a standard button value, so the
    // clicked button itself is compared.
    return box.clickedButton() == replace;
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter* printer) {
    QPrintDialog dialog(printer, parent);
    // The dialog works on the caller's printer, which holds the chosen settings once the dialog is
    // accepted.
    return dialog.exec() == QDialog::Accepted;
}

UnsavedChoice QtDialogs::askSaveChanges(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, kTitle, QStringLiteral("Сохранить изменения?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Clearer than the toolkit's "Отклонить" for what happens to the edits.
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        // Escape and the window's close button arrive here as Cancel, so neither of them loses
        // edits.
        default:
            return UnsavedChoice::Cancel;
    }
}

// Shows an error together with one way to go on. True means the action button was pressed; the
// caller then carries out the action. Enter takes the closing button.
bool QtDialogs::offer(QWidget* parent, const QString& text, const QString& action) {
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::NoButton, parent);
    QPushButton* take = box.addButton(action, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == take;
}
