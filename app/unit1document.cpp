// The main window's side of the project document: the dialogs and the
// question about unsaved edits around open, save, new and close.
#include "app/unit1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <exception>
#include <new>

#include "app/dialogs.h"
#include "app/filedialogs.h"
#include "app/inputhistory.h"
#include "app/russianerrors.h"
#include "form/study.h"
#include "numbers/separatorhint.h"
#include "project/atomicfile.h"
#include "results/calculation.h"

namespace {

// The error's own text, and below it what to do when the project was
// written with the other decimal separator.
QString withSeparatorHint(const std::exception& error, char decimalSeparator) {
    QString text = russianerrors::messageOf(error);
    if (const auto hint = numbers::separatorHint(error.what(), decimalSeparator)) {
        text += QLatin1Char('\n') + QString::fromStdString(*hint);
    }
    return text;
}

// What opening a file has to say: about the file, then about the study's
// settings that do not read.
QString joinedNotes(const QString& fileNote, const std::string& studyFaults) {
    if (studyFaults.empty()) {
        return fileNote;
    }
    const QString study = QString::fromStdString(studyFaults);
    return fileNote.isEmpty() ? study : fileNote + QStringLiteral("\n\n") + study;
}

}  // namespace

void TForm1::N3Click() {
    saveProject();
}

void TForm1::saveAs() {
    saveWithDialog();
}

bool TForm1::saveProject() {
    return document_.file().isEmpty() ? saveWithDialog() : saveTo(document_.file());
}

bool TForm1::saveWithDialog() {
    finishEditing();
    const QString name = dialogs_->saveFileName(this, filedialogs::projectSaveFilter(), nullptr,
                                                filedialogs::saveStart(document_.file()));
    if (name.isEmpty()) {
        return false;
    }
    filedialogs::rememberFolderOf(name);
    const QString file = ProjectDocument::withIniSuffix(name);
    return filedialogs::mayWrite(this, *dialogs_, file) && saveTo(file);
}

bool TForm1::saveTo(const QString& file) {
    finishEditing();
    if (!runCommand([this, &file] { document_.saveAs(file); })) {
        return false;
    }
    filedialogs::setCurrentProject(file);
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Проект сохранен: ") + QDir::toNativeSeparators(file));
    return true;
}

void TForm1::newProject() {
    if (!mayDiscardEdits()) {
        return;
    }
    document_.create(decimalSeparator_);
    candidateName_.clear();
    forgetResults();
    refreshAll();
    filedialogs::setCurrentProject(QString());
    updateTitle();
    PageControl1->setCurrentWidget(TabSheet1);
    statusBar()->showMessage(QStringLiteral("Новый проект"));
}

void TForm1::N4Click() {
    if (!mayDiscardEdits()) {
        return;
    }
    const QString name =
        dialogs_->openFileName(this, filedialogs::projectFilter(), filedialogs::lastFolder());
    if (!name.isEmpty()) {
        filedialogs::rememberFolderOf(name);
        loadProjectFile(name);
    }
}

void TForm1::openProject(const QString& fileName) {
    if (mayDiscardEdits()) {
        loadProjectFile(fileName);
    }
}

// A file that is no project is refused first: there is nothing to ask
// about for it.
void TForm1::openDroppedProject(const QString& fileName) {
    if (runCommand([this, &fileName] { document_.checkProject(fileName); })) {
        openProject(fileName);
    }
}

// Where the last save of the file was interrupted, the copy of its content
// from before that save is offered; empty where there is none, or the user
// opens the file as it is.
QString TForm1::copyToOpenInstead(const QString& fileName) {
    const auto backup = project::interruptedSaveOf(QFile::encodeName(fileName).toStdString());
    if (!backup) {
        return {};
    }
    const QString copy = QFile::decodeName(backup->c_str());
    const QString text =
        QStringLiteral(
            "Последнее сохранение файла \"%1\" было прервано, и файл может быть "
            "неполным. Его содержимое до этого сохранения осталось в копии \"%2\".\n"
            "Открыть копию? Файл проекта изменится, только когда вы сохраните проект.")
            .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(copy));
    return dialogs_->offer(this, text, QStringLiteral("Открыть копию")) ? copy : QString();
}

// A file that cannot be read leaves the project, its name and its history
// as they were.
void TForm1::loadProjectFile(const QString& fileName) {
    finishEditing();
    const QString copy = copyToOpenInstead(fileName);
    QString note;
    const bool opened = runCommand([this, &fileName, &copy, &note] {
        note = copy.isEmpty() ? document_.open(fileName) : document_.openCopy(fileName, copy);
    });
    if (opened) {
        note = joinedNotes(note, form::studyFaultsText(model_.study, decimalSeparator_));
    }
    refreshAll();
    if (opened) {
        forgetResults();
        filedialogs::setCurrentProject(fileName);
        updateTitle();
        statusBar()->showMessage(QStringLiteral("Проект открыт: ") +
                                 QDir::toNativeSeparators(fileName));
        if (!note.isEmpty()) {
            dialogs_->message(this, note);
        }
    }
}

void TForm1::openCandidate(const form::Form& candidate, const QString& name) {
    if (!mayDiscardEdits()) {
        return;
    }
    candidateName_ = name;
    document_.adopt(candidate, QStringLiteral("Открыть как проект"));
    forgetResults();
    refreshAll();
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Вариант подбора аппарата открыт как новый проект"));
    activateWindow();
}

QString TForm1::projectName() const {
    if (!document_.file().isEmpty()) {
        return QFileInfo(document_.file()).fileName();
    }
    return candidateName_.isEmpty() ? QStringLiteral("новый проект") : candidateName_;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (mayDiscardEdits()) {
        keepWindowPlace();
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

bool TForm1::mayDiscardEdits() {
    finishEditing();
    if (!history_->hasUnsavedChanges()) {
        return true;
    }
    switch (dialogs_->askSaveChanges(this)) {
        case UnsavedChoice::Save:
            return saveProject();
        case UnsavedChoice::Discard:
            return true;
        default:
            return false;
    }
}

void TForm1::updateTitle() {
    setWindowTitle(document_.title());
}

// Opening and saving throw only the file's own errors: the inputs are read
// and checked by Calculate.
bool TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        dialogs_->error(this, QString::fromUtf8(results::kOutOfMemory));
    } catch (const std::exception& failure) {
        dialogs_->error(this, withSeparatorHint(failure, decimalSeparator_));
    }
    return false;
}
