#include "app/dropopen.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

DropOpen::DropOpen(QWidget* window, std::function<void(const QString&)> open,
                   std::function<void()> refused)
    : QObject(window), window_(window), open_(std::move(open)), refused_(std::move(refused)) {
    window->setAcceptDrops(true);
    // Drags go to the widget under the pointer before the window; only here
    // can a file be told from text for all of them.
    qApp->installEventFilter(this);
}

bool DropOpen::isOneFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) {
        return false;
    }
    const QUrl url = mime->urls().front();
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

QString DropOpen::projectFileOf(const QMimeData* mime) {
    if (!isOneFile(mime)) {
        return {};
    }
    const QString file = mime->urls().front().toLocalFile();
    // Anything else is refused at once, before the unsaved-changes question.
    if (QFileInfo(file).suffix().compare(QStringLiteral("ini"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    return file;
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
        // Another file: no field takes its name as text, and the window
        // says what it opens.
        if (isOneFile(drop->mimeData())) {
            if (type == QEvent::DragEnter) {
                refused_();
            }
            drop->ignore();
            return true;
        }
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
