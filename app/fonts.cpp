#include "app/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Wine's free Tahoma (Debian package fonts-wine) covers Cyrillic and keeps
// Tahoma's widths; fontconfig does not index its folder.
const char* const kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

}  // namespace

void provideTahoma() {
    if (QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive)) {
        return;
    }
    for (const char* file : kTahomaFiles) {
        if (QFile::exists(QString::fromLatin1(file))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
    if (!QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive)) {
        QFont::insertSubstitutions(
            kTahoma, {QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial")});
    }
}

QFont windowFont() {
    QFont font(kTahoma);
    font.setPixelSize(11);
    return font;
}
