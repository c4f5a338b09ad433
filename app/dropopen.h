#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QDropEvent;
class QMimeData;
class QWidget;

// A project file dragged from a file manager and dropped anywhere on the
// window opens as "Открыть" opens it, whatever widget lies under the
// pointer: no edit or report pane takes its name as text. Other drags reach
// the widgets as before; the window itself refuses them.
class DropOpen : public QObject {
    Q_OBJECT
public:
    // `refused` is told of a dragged local file that is no *.ini.
    DropOpen(QWidget* window, std::function<void(const QString&)> open,
             std::function<void()> refused);

    // The one local project file (*.ini) a drag carries; empty for anything
    // else.
    static QString projectFileOf(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnWindow(QObject* watched) const;
    // One local file that is not a folder, whatever its name.
    static bool isOneFile(const QMimeData* mime);

    QWidget* window_;
    std::function<void(const QString&)> open_;
    std::function<void()> refused_;
};
