#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

// What a save dialog's answer means, for any list of formats that have a
// suffix and a dialog filter (formats without a filter are not offered).
namespace formatchoice {

inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The offered formats' filters, as the dialog takes them.
template <typename Format>
QString dialogFilter(const std::vector<Format>& formats) {
    QStringList filters;
    for (const Format& format : formats) {
        if (!format.filter.empty()) {
            filters << fromView(format.filter);
        }
    }
    return filters.join(QStringLiteral(";;"));
}

// The offered format the file's suffix names (any case); otherwise the one
// of the filter picked; the first when neither tells.
template <typename Format>
const Format& chosenFormat(const std::vector<Format>& formats, const QString& path,
                           const QString& selectedFilter) {
    const QString suffix = QFileInfo(path).suffix();
    for (const Format& format : formats) {
        if (!format.filter.empty() &&
            suffix.compare(fromView(format.suffix), Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    for (const Format& format : formats) {
        if (!format.filter.empty() && selectedFilter == fromView(format.filter)) {
            return format;
        }
    }
    return formats.front();
}

// The path with `suffix` appended unless it already ends in it (any case).
inline QString withSuffix(const QString& path, std::string_view suffix) {
    const QString wanted = fromView(suffix);
    if (QFileInfo(path).suffix().compare(wanted, Qt::CaseInsensitive) == 0) {
        return path;
    }
    return path + QLatin1Char('.') + wanted;
}

}  // namespace formatchoice
