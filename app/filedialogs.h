#pragma once

#include <QString>

class Dialogs;
class QWidget;

// What the file dialogs of projects, reports and exports share: each kind
// opens in the folder it last showed (kept across sessions), the export
// dialogs propose the project's name, and a file that exists is replaced
// only when the user agrees.
namespace filedialogs {

// The kinds of dialog, each with its own last folder.
inline const QString kProjectDialog = QStringLiteral("project");
inline const QString kReportDialog = QStringLiteral("report");
inline const QString kChartDialog = QStringLiteral("chart");

// "Проекты Kalmeno (*.ini)" and "Все файлы (*)".
QString projectFilter();
// The same kind of file for "Сохранить как…", where every project is an .ini.
QString projectSaveFilter();

// The folder of the file last chosen in a dialog of this kind; empty before
// the first (the dialogs then open in the working folder).
QString lastFolder(const QString& dialog = kProjectDialog);
void rememberFolderOf(const QString& file, const QString& dialog = kProjectDialog);

// Where "Сохранить как" opens: the current project's file, else the last
// folder.
QString saveStart(const QString& currentProject);

// The project file of the window, which export dialogs name their proposals
// after; empty for a new project.
void setCurrentProject(const QString& file);
// The project's name with `suffix` in the project's folder; for a new
// project the dialog's last folder.
QString proposedName(const QString& dialog, const QString& suffix);

// True when `path` does not exist yet or the user agrees to replace it.
bool mayWrite(QWidget* parent, Dialogs& dialogs, const QString& path);

}  // namespace filedialogs
