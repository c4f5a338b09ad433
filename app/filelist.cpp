#include "app/filelist.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <array>

#include "app/settings.h"
#include "app/windowfit.h"

namespace filelist {

namespace {

// The columns of the toolkit's file model.
enum Column { kName = 0, kSize = 1, kKind = 2, kModified = 3 };

// Every file dialog shares one size; it centres over its window itself.
const QString kSizeKey = QStringLiteral("fileDialog");
// Wide enough for a name beside the other three columns.
constexpr QSize kFirstSize(820, 480);

const QLocale& russian() {
    static const QLocale locale = [] {
        QLocale russianLocale(QLocale::Russian, QLocale::Russia);
        // As the byte counts, which have no separator either.
        russianLocale.setNumberOptions(QLocale::OmitGroupSeparator);
        return russianLocale;
    }();
    return locale;
}

// The toolkit writes these three columns in the system's locale (English
// month names and "KiB" on most machines the program meets).
class RussianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.column() == kName) {
            return QIdentityProxyModel::data(index, role);
        }
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        const QFileInfo file = files->fileInfo(mapToSource(index));
        switch (index.column()) {
            case kSize:
                return file.isDir() ? QString() : sizeText(file.size());
            case kKind:
                return kindText(file);
            case kModified:
                return dateText(file.lastModified());
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }
};

void fitColumns(QTreeView& view) {
    QHeaderView& header = *view.header();
    header.setStretchLastSection(false);
    for (const int column : {kSize, kKind, kModified}) {
        header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The names take what the other columns leave.
    header.setSectionResizeMode(kName, QHeaderView::Stretch);
}

}  // namespace

QString dateText(const QDateTime& modified) {
    return russian().toString(modified, QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString sizeText(qint64 bytes) {
    // The toolkit has no Russian names for these units.
    static const std::array<const char*, 4> kUnits{"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) {
        return QStringLiteral("%1 байт").arg(bytes);
    }
    double size = double(bytes) / 1024;
    std::size_t unit = 0;
    while (size >= 1024 && unit + 1 < kUnits.size()) {
        size /= 1024;
        ++unit;
    }
    return russian().toString(size, 'f', 1) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

QString kindText(const QFileInfo& file) {
    if (file.isDir()) {
        return QStringLiteral("Папка");
    }
    const QString suffix = file.suffix();
    return suffix.isEmpty() ? QStringLiteral("Файл")
                            : QStringLiteral("Файл %1").arg(suffix.toUpper());
}

void prepare(QFileDialog& dialog) {
    dialog.setProxyModel(new RussianColumns(&dialog));
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        fitColumns(*view);
    }
    const QRect kept = settings::keptGeometry(kSizeKey);
    dialog.resize(kept.isValid() ? kept.size() : dialog.sizeHint().expandedTo(kFirstSize));
    windowfit::fitSize(&dialog);
    windowfit::moveOnScreenWhenShown(&dialog);
}

void rememberSize(const QFileDialog& dialog) {
    settings::setKeptGeometry(kSizeKey, QRect(QPoint(), dialog.size()));
}

}  // namespace filelist
