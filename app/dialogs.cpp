#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Kalmeno");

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

QString QtDialogs::openFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter) {
    // Saving merges into an existing project file, so there is nothing to
    // confirm.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter* printer) {
    QPrintDialog dialog(printer, parent);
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
        default:
            return UnsavedChoice::Cancel;
    }
}
