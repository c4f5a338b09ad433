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
    DropOpen(QWidget* window, std::function<void(const QString&)> open);

    // The one local project file (*.ini) a drag carries; empty for anything
    // else.
    static QString projectFileOf(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnWindow(QObject* watched) const;

    QWidget* window_;
    std::function<void(const QString&)> open_;
};
