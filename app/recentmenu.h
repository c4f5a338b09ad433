#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class QMenu;
class QWidget;

// "Недавние проекты": the projects last opened or saved, newest first, kept
// across sessions. A project that is gone, or a name that is no regular
// file, is said so and taken off the list.
class RecentMenu : public QObject {
    Q_OBJECT
public:
    RecentMenu(QMenu* menu, QWidget* window, Dialogs& dialogs,
               std::function<void(const QString&)> open);

    // Why `file` cannot be opened from the list: gone, or no regular file
    // (a folder, a device, a FIFO); empty when it can.
    static QString problemOf(const QString& file);

private:
    void rebuild();
    void openEntry(const QString& file);

    QMenu* menu_;
    QWidget* window_;
    Dialogs& dialogs_;
    std::function<void(const QString&)> open_;
};
