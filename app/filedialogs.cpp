/*
 * Keeps the current project's path in one place and derives from it, or from the folders kept in
 * settings, where a dialog starts. setCurrentProject must run before proposedName can offer a
 * project's name.
 */
#include "app/filedialogs.h"

#include <QDir>
#include <QFileInfo>

#include "app/dialogs.h"
#include "app/settings.h"

namespace filedialogs {

namespace {

QString& currentProject() {
    static QString file;
    return file;
}

}  // namespace

QString projectSaveFilter() {
    return QString::fromUtf8("Проекты Kalmeno (*.ini)");
}

QString projectFilter() {
    return projectSaveFilter() + QString::fromUtf8(";;Все файлы (*)");
}

QString lastFolder(const QString& dialog) {
    return settings::lastFolder(dialog);
}

void rememberFolderOf(const QString& file, const QString& dialog) {
    // An empty name means a cancelled dialog, which leaves the remembered folder as it was.
    if (!file.isEmpty()) {
        settings::setLastFolder(dialog, QFileInfo(file).absolutePath());
    }
}

QString saveStart(const QString& currentProject) {
    // The parameter hides the function of the same name, so the argument decides here, not the
    // stored project.
    return currentProject.isEmpty() ? lastFolder() : currentProject;
}

void setCurrentProject(const QString& file) {
    currentProject() = file;
}

QString proposedName(const QString& dialog, const QString& suffix) {
    if (currentProject().isEmpty()) {
        return lastFolder(dialog);
    }
    // Only the last suffix is replaced: "/w/a.b.ini" with suffix "csv" gives "/w/a.b.csv".
    const QFileInfo project(currentProject());
    return QDir(project.absolutePath())
        .filePath(project.completeBaseName() + QLatin1Char('.') + suffix);
}

bool mayWrite(QWidget* parent, Dialogs& dialogs, const QString& path) {
    return !QFileInfo::exists(path) || dialogs.askReplace(parent, path);
}

}  // namespace filedialogs
