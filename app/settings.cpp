/*
 * Keeps the window's choices in an INI file. Getters and setters each open a short-lived QSettings
 * through store(), whose destructor writes pending changes out. setAsideIfTooLarge() has to run
 * before them, since it may move the file away or point store() to a temporary one for the rest of
 * the session. The helpers that compute separators, recent lists and window positions take their
 * input as arguments and touch no file.
 */
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace settings {

namespace {

QString storeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kalmeno");
}

// Where the settings of this session go when a file over the limit could
// not be set aside: never the file itself.
QString& sessionStore() {
    // Empty means that store() uses the regular file.
    static QString path;
    return path;
}

// A file of its own rather than QSettings' default location, so that the
// folder follows QStandardPaths (and its test mode) at every call.
std::unique_ptr<QSettings> store() {
    QDir().mkpath(storeFolder());
    const QString path = sessionStore().isEmpty() ? storePath() : sessionStore();
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// "kalmeno.conf.too-large", then ".too-large-2" and on: a file set aside
// before is never replaced.
QString freeAsideName(const QString& path) {
    const QString base = path + QStringLiteral(".too-large");
    QString name = base;
    // exists() follows links and is false for a dangling one, so links are tested separately. With
    // the plain name and "-2" taken, the result ends in "-3".
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) {
        name = base + QLatin1Char('-') + QString::number(n);
    }
    return name;
}

const QString kSeparatorKey = QStringLiteral("decimalSeparator");
const QString kRecentKey = QStringLiteral("recentProjects");

// Enough of a window on a screen that its title bar can be grabbed.
constexpr int kGrabSize = 48;

}  // namespace

QString storePath() {
    return storeFolder() + QStringLiteral("/kalmeno.conf");
}

QString setAsideIfTooLarge() {
    sessionStore().clear();
    const QString path = storePath();
    const QFileInfo file(path);
    // A file of exactly 1048576 bytes is still read; one byte more sets it aside.
    if (!file.exists() || file.size() <= kStoreLimit) {
        return {};
    }
    const QString intro = QStringLiteral(
                              "Файл настроек \"%1\" занимает %2 байт, больше 1 МиБ: "
                              "столько окно никогда не записывает. ")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(file.size());
    const QString aside = freeAsideName(path);
    if (QFile::rename(path, aside)) {
        return intro + QStringLiteral(
                           "Он отложен под именем \"%1\", окно открыто с "
                           "настройками по умолчанию.")
                           .arg(QDir::toNativeSeparators(aside));
    }
    // A folder of this session's own, which no other user can put a link in.
    static const QTemporaryDir session;
    // The folder object is static so that it outlives this call; it is removed with its contents
    // when the program ends, and the session's settings go with it.
    sessionStore() = session.filePath(QStringLiteral("kalmeno.conf"));
    return intro + QStringLiteral(
                       "Отложить его не удалось, поэтому в этом сеансе он не читается "
                       "и не пишется: окно открыто с настройками по умолчанию.");
}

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
    // A missing or unknown value counts as System, so "system" needs no test of its own.
    return SeparatorChoice::System;
}

void setSeparatorChoice(SeparatorChoice choice) {
    // Indexed by the enum's value: the order must follow SeparatorChoice, and the words must match
    // those separatorChoice() tests for.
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
    // The list is cut on reading too, because setRecentProjects() stores whatever length it is
    // given.
    return store()->value(kRecentKey).toStringList().mid(0, kMaxRecent);
}

void setRecentProjects(const QStringList& files) {
    store()->setValue(kRecentKey, files);
}

void addRecentProject(const QString& file) {
    // withRecent() compares plain strings, so the path is made absolute first; otherwise one file
    // opened by a relative and an absolute path would be listed twice.
    setRecentProjects(withRecent(recentProjects(), QFileInfo(file).absoluteFilePath()));
}

QStringList withRecent(QStringList files, const QString& file) {
    // Removing before prepending moves a known file instead of repeating it: a, b, c with c
    // becomes c, a, b. A new file added to a full list pushes out the last one.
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
        // The overlap must reach 48 pixels both ways on a single screen; parts on several screens
        // are not added up.
        if (common.width() >= kGrabSize && common.height() >= kGrabSize) {
            return saved;
        }
    }
    const QRect& screen = screens.front();
    // Shrinking comes first, so that the upper bound of each clamp below is not under its lower
    // one, which std::clamp does not allow.
    QRect placed(saved.topLeft(), saved.size().boundedTo(screen.size()));
    // QRect's right() is left + width - 1, hence the + 1. On a 1920 by 1080 screen at the origin,
    // an 800 by 600 window saved at (2000, 100) lands at (1120, 100).
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

QRect keptGeometry(const QString& key) {
    // A key of "window" would share its entry with the main window's place.
    return store()->value(key + QStringLiteral("/geometry")).toRect();
}

void setKeptGeometry(const QString& key, const QRect& geometry) {
    store()->setValue(key + QStringLiteral("/geometry"), geometry);
}

QString lookChoice() {
    // The stored text is returned unchecked, so the caller has to cope with an unknown word from
    // an edited file.
    return store()->value(QStringLiteral("view/look")).toString();
}

void setLookChoice(const QString& choice) {
    store()->setValue(QStringLiteral("view/look"), choice);
}

}  // namespace settings
