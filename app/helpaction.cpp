/*
 * Finds the guide on disk and hands it to the desktop as a file URL. openGuide() looks the path up
 * anew on each call, so a guide installed meanwhile is found. A missing page and a refused launch
 * end in different error boxes.
 */
#include "app/helpaction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/dialogs.h"

namespace helpaction {

QString guidePath() {
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/kalmeno/guide.html"),
        QStringLiteral(KALMENO_BUILD_GUIDE),
    };
    // The order decides: the installed page wins over the build's. The canonical path has the
    // "/../" resolved, so the error box shows a plain path.
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

void openGuide(QWidget* parent, Dialogs& dialogs) {
    const QString path = guidePath();
    if (path.isEmpty()) {
        dialogs.error(parent, QString::fromUtf8("Руководство пользователя не установлено: нет "
                                                "файла share/doc/kalmeno/guide.html"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        dialogs.error(parent, QString::fromUtf8("Не удалось открыть руководство \"%1\": нет "
                                                "программы для просмотра HTML")
                                  .arg(QDir::toNativeSeparators(path)));
    }
}

}  // namespace helpaction
