#pragma once

#include <QString>

class Dialogs;
class QWidget;

// What the file dialogs of projects, reports and exports share: they open in
// the folder last used in this session, and a file that exists is replaced
// only when the user agrees.
namespace filedialogs {

// "Проекты Kalmeno (*.ini)" and "Все файлы (*)".
QString projectFilter();

// The folder of the file last chosen in a dialog in this session; empty
// before the first (the dialogs then open in the working folder).
QString lastFolder();
void rememberFolderOf(const QString& file);

// Where "Сохранить" opens: the current project's file, else the last folder.
QString saveStart(const QString& currentProject);

// True when `path` does not exist yet or the user agrees to replace it.
bool mayWrite(QWidget* parent, Dialogs& dialogs, const QString& path);

}  // namespace filedialogs
