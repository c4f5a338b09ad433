/*
 * Ties the form's inputs to their edit history, a file name and a listener that mirrors the
 * history. Opening, saving and replacing a project go through here, and the order of steps decides
 * what counts as unsaved. Restarting the history after the form has changed makes the new content
 * its starting point; restarting it before makes the change a recorded, unsaved step. File
 * operations that can throw come before any change to the document's other state.
 */
#include "app/projectdocument.h"

#include <QFile>
#include <QFileInfo>
#include <string>

#include "app/settings.h"
#include "project/projectfile.h"

namespace {

std::string localPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

}  // namespace

// form_ is declared before history_, so it is already built when the history receives it.
ProjectDocument::ProjectDocument(char decimalSeparator)
    : form_(decimalSeparator), history_(form_) {}

QString ProjectDocument::withIniSuffix(const QString& fileName) {
    return QFile::decodeName(project::withIniSuffix(localPath(fileName)).c_str());
}

QString ProjectDocument::title() const {
    QString title = QStringLiteral("Kalmeno");
    if (!file_.isEmpty()) {
        title += QStringLiteral(" — ") + QFileInfo(file_).fileName();
    }
    // After an edit to plant.ini this gives "Kalmeno — plant.ini*".
    return hasUnsavedChanges() ? title + QLatin1Char('*') : title;
}

ProjectDocument::Recorded ProjectDocument::record(const QString& text, int mergeKey) {
    const Recorded how = history_.record(text.toStdString(), mergeKey);
    // The listener hears of a step only if the history took something in, so the two stay in step.
    if (listener_ != nullptr && how != Recorded::Nothing) {
        listener_->recorded(text, mergeKey, how);
    }
    return how;
}

QString ProjectDocument::open(const QString& file) {
    const project::MissingKeys missing = project::loadProject(form_, localPath(file));
    file_ = file;
    settings::addRecentProject(file);
    restart();
    return missing.any() ? QString::fromStdString(missing.message(file.toStdString())) : QString();
}

void ProjectDocument::checkProject(const QString& file) const {
    // Loading writes into the form it is given, so a scratch copy takes the result and is dropped.
    form::Form scratch = form_;
    project::loadProject(scratch, localPath(file));
}

QString ProjectDocument::openCopy(const QString& file, const QString& copy) {
    form::Form recovered = form_;
    const project::MissingKeys missing = project::loadProject(recovered, localPath(copy));
    // Restarting while form_ still holds the previous project makes that the base the recovered
    // content is compared with. In open() the restart comes after loading, which leaves no step.
    restart();
    form_ = recovered;
    file_ = file;
    settings::addRecentProject(file);
    record(QStringLiteral("Открыть копию прежнего содержимого"));
    return missing.any() ? QString::fromStdString(missing.message(copy.toStdString())) : QString();
}

void ProjectDocument::save() {
    saveAs(file_);
}

// An edit not yet recorded when the file is written becomes a step of its
// own, so that the saved state is one the history can come back to.
void ProjectDocument::saveAs(const QString& file) {
    // If writing throws, the file name, the recent list and the saved mark stay as they were.
    project::saveProject(form_, localPath(file));
    file_ = file;
    settings::addRecentProject(file);
    record(QString());
    history_.markSaved();
    if (listener_ != nullptr) {
        listener_->saved();
    }
}

void ProjectDocument::create(char decimalSeparator) {
    form_ = form::Form(decimalSeparator);
    file_.clear();
    restart();
}

void ProjectDocument::adopt(const form::Form& inputs, const QString& text) {
    // Before the assignment, as in openCopy(), so that record() sees the new inputs as a change.
    restart();
    form_ = inputs;
    file_.clear();
    record(text);
}

void ProjectDocument::restart() {
    history_.restart();
    if (listener_ != nullptr) {
        listener_->restarted();
    }
}
