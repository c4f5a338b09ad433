#include "app/reportexport.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include "report/writers.h"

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

bool writeRtf(QSaveFile& file, const std::vector<report::Entry>& entries) {
    const std::string rtf = report::toRtf(entries);
    const auto size = static_cast<qint64>(rtf.size());
    return file.write(rtf.data(), size) == size;
}

bool writeOdt(QSaveFile& file, const QTextDocument& document) {
    QTextDocumentWriter writer(&file, "odf");
    return writer.write(&document);
}

bool writePdf(QSaveFile& file, const QTextDocument& document) {
    QPdfWriter writer(&file);
    writer.setTitle(QString::fromUtf8("Отчет"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    printDocument(document, &writer);
    return true;
}

bool writeContent(QSaveFile& file, const QTextDocument& document,
                  const std::vector<report::Entry>& entries, Format format) {
    switch (format) {
        case Format::Rtf:
            return writeRtf(file, entries);
        case Format::Odt:
            return writeOdt(file, document);
        case Format::Pdf:
            return writePdf(file, document);
    }
    return false;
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

QString writeReport(const QTextDocument& document, const std::vector<report::Entry>& entries,
                    const QString& path, Format format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(path, file.errorString());
    }
    if (!writeContent(file, document, entries, format)) {
        file.cancelWriting();
        return failure(path, file.errorString());
    }
    if (!file.commit()) {
        return failure(path, file.errorString());
    }
    return {};
}

void printDocument(const QTextDocument& document, QPagedPaintDevice* device) {
    document.print(device);
}

}  // namespace reportexport
