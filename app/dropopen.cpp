#include "app/dropopen.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

DropOpen::DropOpen(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window), window_(window), open_(std::move(open)) {
    window->setAcceptDrops(true);
    // Drags go to the widget under the pointer before the window; only here
    // can a file be told from text for all of them.
    qApp->installEventFilter(this);
}

QString DropOpen::projectFileOf(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) {
        return {};
    }
    const QUrl url = mime->urls().front();
    const QFileInfo file(url.toLocalFile());
    // Anything else is refused at once, before the unsaved-changes question.
    if (!url.isLocalFile() || !file.isFile() ||
        file.suffix().compare(QStringLiteral("ini"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    return url.toLocalFile();
}

bool DropOpen::isOnWindow(QObject* watched) const {
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == window_;
}

bool DropOpen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) ||
        !isOnWindow(watched)) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = projectFileOf(drop->mimeData());
    if (file.isEmpty()) {
        // The window's own catch of what no widget under the pointer took.
        if (watched == window_) {
            drop->ignore();
            return true;
        }
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        open_(file);
    }
    return true;
}
