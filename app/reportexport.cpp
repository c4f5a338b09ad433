#include "app/reportexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

#include "app/russianerrors.h"
#include "project/atomicfile.h"
#include "report/writers.h"
#include "reportdoc/pageddocument.h"

namespace reportexport {

namespace {

struct FormatInfo {
    Format format;
    const char* suffix;
    const char* filter;
};

constexpr FormatInfo kFormats[] = {
    {Format::Rtf, "rtf", "Документ RTF (*.rtf)"},
    {Format::Odt, "odt", "Документ OpenDocument (*.odt)"},
    {Format::Pdf, "pdf", "Документ PDF (*.pdf)"},
};

const FormatInfo& infoOf(Format format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) {
            return info;
        }
    }
    return kFormats[0];
}

QByteArray contentOf(const std::vector<report::Entry>& entries, Format format) {
    switch (format) {
        case Format::Rtf:
            return QByteArray::fromStdString(report::toRtf(entries));
        case Format::Odt:
            return reportdoc::odtBytes(entries);
        case Format::Pdf:
            return reportdoc::pdfBytes(entries);
    }
    return {};
}

QString failure(const QString& path, const QString& reason) {
    return QString::fromUtf8("Не удалось сохранить отчет в файл \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

QString fileFilter() {
    QStringList filters;
    for (const FormatInfo& info : kFormats) {
        filters << QString::fromUtf8(info.filter);
    }
    return filters.join(";;");
}

Format formatFor(const QString& path, const QString& selectedFilter) {
    const QString suffix = QFileInfo(path).suffix();
    for (const FormatInfo& info : kFormats) {
        if (suffix.compare(QLatin1String(info.suffix), Qt::CaseInsensitive) == 0) {
            return info.format;
        }
    }
    for (const FormatInfo& info : kFormats) {
        if (selectedFilter == QString::fromUtf8(info.filter)) {
            return info.format;
        }
    }
    return Format::Rtf;
}

QString withSuffix(const QString& path, Format format) {
    const QString suffix = QLatin1String(infoOf(format).suffix);
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0) {
        return path;
    }
    return path + '.' + suffix;
}

QString writeReport(const std::vector<report::Entry>& entries, const QString& path, Format format) {
    QByteArray content;
    try {
        content = contentOf(entries, format);
    } catch (const std::bad_alloc&) {
        return failure(path, QStringLiteral("недостаточно памяти"));
    }
    if (content.isEmpty()) {
        return failure(path, QString::fromUtf8("документ не удалось преобразовать"));
    }
    try {
        project::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                     std::string_view(content.constData(), content.size()));
    } catch (const project::SaveError& error) {
        return failure(path, russianerrors::reasonText(error.reason()));
    }
    return {};
}

void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device) {
    reportdoc::printReport(entries, device);
}

}  // namespace reportexport
