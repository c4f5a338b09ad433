#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// What the window keeps across sessions, in the user's configuration folder
// (kalmeno/kalmeno.conf under the XDG config home).
namespace settings {

// The settings file's name: kalmeno/kalmeno.conf in the configuration folder.
QString storePath();

// Settings larger than this hold more than the window ever writes; reading
// them would only slow every start and end.
constexpr qint64 kStoreLimit = qint64{1024} * 1024;

// Called before anything reads the settings: a settings file larger than
// kStoreLimit is renamed beside itself (kalmeno.conf.too-large, or with a
// number where that name is taken), so the window starts with the defaults.
// Returns what the user must be told, or an empty text when the file is
// within the limit or missing.
QString setAsideIfTooLarge();

// The decimal separator as the user chose it in the edit menu.
enum class SeparatorChoice { System, Comma, Point };

// The separator a choice stands for; `system` is the locale's.
char separatorOf(SeparatorChoice choice, char system);

SeparatorChoice separatorChoice();
void setSeparatorChoice(SeparatorChoice choice);

// The folder a file dialog (`dialog` names it: "project", "report",
// "chart") last showed; empty before the first.
QString lastFolder(const QString& dialog);
void setLastFolder(const QString& dialog, const QString& folder);

// Projects last opened or saved, newest first.
QStringList recentProjects();
void setRecentProjects(const QStringList& files);
// Puts `file` (made absolute) first among the recent projects: it was just
// opened or saved.
void addRecentProject(const QString& file);
// `files` with `file` put first, once, and at most 8 entries.
QStringList withRecent(QStringList files, const QString& file);
constexpr int kMaxRecent = 8;

struct WindowPlace {
    QRect geometry;  // of the frame's client area, as QWidget::geometry()
    bool maximized = false;
};
// Nothing valid before the first session ended.
WindowPlace windowPlace();
void setWindowPlace(const WindowPlace& place);

// `saved` moved (and if need be shrunk) into the first of `screens` (their
// available areas) when it overlaps none of them by enough to grab it.
QRect onScreen(const QRect& saved, const QList<QRect>& screens);

// The size and place a window other than the main one had when last
// hidden, kept under `key`; invalid before the first.
QRect keptGeometry(const QString& key);
void setKeptGeometry(const QString& key, const QRect& geometry);

// The window's look as chosen in the view menu: "light", "dark" or
// "system"; empty before the first choice.
QString lookChoice();
void setLookChoice(const QString& choice);

}  // namespace settings
