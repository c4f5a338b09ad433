#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class QMenu;
class QWidget;

// "Недавние проекты": the projects last opened or saved, newest first, kept
// across sessions. A project that is gone is said so and taken off the list.
class RecentMenu : public QObject {
    Q_OBJECT
public:
    RecentMenu(QMenu* menu, QWidget* window, Dialogs& dialogs,
               std::function<void(const QString&)> open);

private:
    void rebuild();
    void openEntry(const QString& file);

    QMenu* menu_;
    QWidget* window_;
    Dialogs& dialogs_;
    std::function<void(const QString&)> open_;
};
