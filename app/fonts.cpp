#include "app/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
constexpr int kPixelSize = 11;

// A caption of the window and the width Tahoma gives it at 11 pixels. A
// family wider than that is condensed until it matches.
const QString kSample = QStringLiteral("Плотности добавочных потоков [кг/м^3]");
constexpr int kTahomaSampleWidth = 208;

bool hasTahoma() {
    return QFontDatabase::families().contains(kTahoma, Qt::CaseInsensitive);
}

// Wine's Tahoma covers Cyrillic and keeps Tahoma's widths; fontconfig does
// not index its folder. The bold face is only worth loading beside the
// regular one.
bool loadWineTahoma(const QString& folder) {
    const QDir fonts(folder);
    const QString regular = fonts.filePath(QStringLiteral("tahoma.ttf"));
    if (!QFile::exists(regular) || QFontDatabase::addApplicationFont(regular) < 0) {
        return false;
    }
    QFontDatabase::addApplicationFont(fonts.filePath(QStringLiteral("tahomabd.ttf")));
    return true;
}

}  // namespace

void provideTahoma(const QString& wineFontFolder) {
    if (hasTahoma() || loadWineTahoma(wineFontFolder)) {
        return;
    }
    QFont::insertSubstitutions(
        kTahoma, {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                  QStringLiteral("Arial")});
}

QFont windowFont() {
    QFont font(kTahoma);
    font.setPixelSize(kPixelSize);
    const int width = QFontMetrics(font).horizontalAdvance(kSample);
    if (width > kTahomaSampleWidth) {
        font.setStretch(kTahomaSampleWidth * 100 / width);
    }
    return font;
}
