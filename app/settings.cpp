#include "app/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace settings {

namespace {

// A file of its own rather than QSettings' default location, so that the
// folder follows QStandardPaths (and its test mode) at every call.
std::unique_ptr<QSettings> store() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/kalmeno");
    QDir().mkpath(folder);
    return std::make_unique<QSettings>(folder + QStringLiteral("/kalmeno.conf"),
                                       QSettings::IniFormat);
}

const QString kSeparatorKey = QStringLiteral("decimalSeparator");
const QString kRecentKey = QStringLiteral("recentProjects");

// Enough of a window on a screen that its title bar can be grabbed.
constexpr int kGrabSize = 48;

}  // namespace

char separatorOf(SeparatorChoice choice, char system) {
    switch (choice) {
        case SeparatorChoice::Comma:
            return ',';
        case SeparatorChoice::Point:
            return '.';
        default:
            return system;
    }
}

SeparatorChoice separatorChoice() {
    const QString value = store()->value(kSeparatorKey).toString();
    if (value == QStringLiteral("comma")) {
        return SeparatorChoice::Comma;
    }
    if (value == QStringLiteral("point")) {
        return SeparatorChoice::Point;
    }
    return SeparatorChoice::System;
}

void setSeparatorChoice(SeparatorChoice choice) {
    const char* names[] = {"system", "comma", "point"};
    store()->setValue(kSeparatorKey, QString::fromLatin1(names[static_cast<int>(choice)]));
}

QString lastFolder(const QString& dialog) {
    return store()->value(QStringLiteral("folders/") + dialog).toString();
}

void setLastFolder(const QString& dialog, const QString& folder) {
    store()->setValue(QStringLiteral("folders/") + dialog, folder);
}

QStringList recentProjects() {
    return store()->value(kRecentKey).toStringList().mid(0, kMaxRecent);
}

void setRecentProjects(const QStringList& files) {
    store()->setValue(kRecentKey, files);
}

void addRecentProject(const QString& file) {
    setRecentProjects(withRecent(recentProjects(), QFileInfo(file).absoluteFilePath()));
}

QStringList withRecent(QStringList files, const QString& file) {
    files.removeAll(file);
    files.prepend(file);
    return files.mid(0, kMaxRecent);
}

WindowPlace windowPlace() {
    const auto values = store();
    return {values->value(QStringLiteral("window/geometry")).toRect(),
            values->value(QStringLiteral("window/maximized")).toBool()};
}

void setWindowPlace(const WindowPlace& place) {
    const auto values = store();
    values->setValue(QStringLiteral("window/geometry"), place.geometry);
    values->setValue(QStringLiteral("window/maximized"), place.maximized);
}

QRect onScreen(const QRect& saved, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return saved;
    }
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(saved);
        if (common.width() >= kGrabSize && common.height() >= kGrabSize) {
            return saved;
        }
    }
    const QRect& screen = screens.front();
    QRect placed(saved.topLeft(), saved.size().boundedTo(screen.size()));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

QRect keptGeometry(const QString& key) {
    return store()->value(key + QStringLiteral("/geometry")).toRect();
}

void setKeptGeometry(const QString& key, const QRect& geometry) {
    store()->setValue(key + QStringLiteral("/geometry"), geometry);
}

QString lookChoice() {
    return store()->value(QStringLiteral("view/look")).toString();
}

void setLookChoice(const QString& choice) {
    store()->setValue(QStringLiteral("view/look"), choice);
}

}  // namespace settings
