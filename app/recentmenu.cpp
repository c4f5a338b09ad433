/*
 * Fills a menu from the stored list of recent projects and opens the chosen one through a
 * callback. The list is read from the settings at each rebuild, so the menu keeps no copy to go
 * stale. A chosen entry is checked first: a usable one goes to the callback, and an unusable one
 * is removed from the settings, reported and dropped from the menu.
 */
#include "app/recentmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>
#include <utility>

#include "app/dialogs.h"
#include "app/settings.h"

RecentMenu::RecentMenu(QMenu* menu, QWidget* window, Dialogs& dialogs,
                       std::function<void(const QString&)> open)
    : QObject(menu), menu_(menu), window_(window), dialogs_(dialogs), open_(std::move(open)) {
    connect(menu_, &QMenu::aboutToShow, this, &RecentMenu::rebuild);
    // Fills the menu at once, so that it has entries before it is first shown.
    rebuild();
}

// Entries are numbered 1..8, which are also their keyboard accelerators.
void RecentMenu::rebuild() {
    menu_->clear();
    const QStringList files = settings::recentProjects();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        QString shown = QDir::toNativeSeparators(file);
        // A single & would mark an accelerator and vanish from the name: "R&D.ini" is passed as
        // "R&&D.ini".
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The path is inserted last, so a "%1" within a file name is not taken for a placeholder.
        menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this,
                         [this, file] { openEntry(file); });
    }
    if (files.isEmpty()) {
        menu_->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
    }
}

QString RecentMenu::problemOf(const QString& file) {
    const QFileInfo info(file);
    const QString shown = QDir::toNativeSeparators(file);
    // Checked first because isFile() is also false for a missing file, which has its own message.
    if (!info.exists()) {
        return QStringLiteral("Проект \"%1\" не найден; он убран из списка недавних.").arg(shown);
    }
    if (!info.isFile()) {
        return QStringLiteral(
                   "\"%1\" не обычный файл (папка, устройство или канал), проектом "
                   "он быть не может; он убран из списка недавних.")
            .arg(shown);
    }
    return {};
}

void RecentMenu::openEntry(const QString& file) {
    const QString problem = problemOf(file);
    if (!problem.isEmpty()) {
        // The list is read afresh, so entries added since the menu was built are not lost when it
        // is written back.
        QStringList files = settings::recentProjects();
        files.removeAll(file);
        settings::setRecentProjects(files);
        dialogs_.message(window_, problem);
        rebuild();
        return;
    }
    open_(file);
}
