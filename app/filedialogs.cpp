#include "app/filedialogs.h"

#include <QFileInfo>

#include "app/dialogs.h"

namespace filedialogs {

namespace {

QString& sessionFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString projectFilter() {
    return QString::fromUtf8("Проекты Kalmeno (*.ini);;Все файлы (*)");
}

QString lastFolder() {
    return sessionFolder();
}

void rememberFolderOf(const QString& file) {
    if (!file.isEmpty()) {
        sessionFolder() = QFileInfo(file).absolutePath();
    }
}

QString saveStart(const QString& currentProject) {
    return currentProject.isEmpty() ? lastFolder() : currentProject;
}

bool mayWrite(QWidget* parent, Dialogs& dialogs, const QString& path) {
    return !QFileInfo::exists(path) || dialogs.askReplace(parent, path);
}

}  // namespace filedialogs
