#include "app/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Wine's free Tahoma (Debian package fonts-wine) covers Cyrillic and keeps
// Tahoma's widths; fontconfig does not index its folder. The bold face is
// only worth loading beside the regular one.
const QString kWineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
const QString kWineTahomaBold = QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf");

bool hasTahoma() {
    return QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive);
}

}  // namespace

void provideTahoma() {
    if (hasTahoma()) {
        return;
    }
    if (QFile::exists(kWineTahoma) && QFontDatabase::addApplicationFont(kWineTahoma) >= 0) {
        QFontDatabase::addApplicationFont(kWineTahomaBold);
        return;
    }
    QFont::insertSubstitutions(
        kTahoma, {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                  QStringLiteral("Arial")});
}

QFont windowFont() {
    QFont font(kTahoma);
    font.setPixelSize(11);
    return font;
}
