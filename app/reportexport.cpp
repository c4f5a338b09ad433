/*
 * Turns report entries into file content and puts it on disk, or paints them on a paged device.
 * Filters, format choice and suffixes come from formatchoice working over reportdoc's format list.
 * A caller picks a format with formatFor, completes the path with withSuffix, then calls
 * writeReport.
 */
#include "app/reportexport.h"

#include <QDir>
#include <QFile>

#include <new>

#include "app/formatchoice.h"
#include "app/russianerrors.h"
#include "project/atomicfile.h"
#include "reportdoc/pageddocument.h"

namespace reportexport {

namespace {

QString failure(const QString& path, const QString& reason) {
    // Both values go into one arg() call, so a path that itself contains "%2" is not mistaken for
    // the place of the reason.
    return QString::fromUtf8("Не удалось сохранить отчет в файл \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

QString fileFilter() {
    return formatchoice::dialogFilter(reportdoc::reportFormats());
}

Format formatFor(const QString& path, const QString& selectedFilter) {
    return formatchoice::chosenFormat(reportdoc::reportFormats(), path, selectedFilter);
}

QString withSuffix(const QString& path, const Format& format) {
    return formatchoice::withSuffix(path, format.suffix);
}

QString writeReport(const std::vector<report::Entry>& entries, const QString& path,
                    const Format& format) {
    std::string content;
    // The whole report is built in memory before the file is touched, so running out of memory
    // here leaves an existing file as it was.
    try {
        content = format.write(entries);
    } catch (const std::bad_alloc&) {
        return failure(path, QStringLiteral("недостаточно памяти"));
    }
    // Only a paged document is never empty: Qt could not write it.
    if (content.empty() && format.paged) {
        return failure(path, QString::fromUtf8("документ не удалось преобразовать"));
    }
    try {
        project::writeFileAtomically(QFile::encodeName(path).toStdString(), content);
    } catch (const project::SaveError& error) {
        return failure(path, russianerrors::reasonText(error.reason()));
    }
    return {};
}

void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device) {
    reportdoc::printReport(entries, device);
}

}  // namespace reportexport
