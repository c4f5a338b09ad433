/*
 * Gathers the report writers in one table that pairs each format's name, file suffix and dialog
 * line with a function from entries to bytes. The small wrappers give writers of differing
 * signatures and return types the one function-pointer type the table needs. Callers walk the
 * table or look an entry up by name, then call its `write`.
 */
#include "reportdoc/reportformats.h"

#include "report/writers.h"
#include "reportdoc/pageddocument.h"

namespace reportdoc {

namespace {

std::string rtf(const std::vector<report::Entry>& entries) {
    return report::toRtf(entries);
}

// The copy takes the byte array's full length, so zero bytes inside the package survive and an
// empty result stays empty.
std::string odt(const std::vector<report::Entry>& entries) {
    return odtBytes(entries).toStdString();
}

std::string pdf(const std::vector<report::Entry>& entries) {
    return pdfBytes(entries).toStdString();
}

std::string html(const std::vector<report::Entry>& entries) {
    return report::toHtml(entries);
}

std::string plainText(const std::vector<report::Entry>& entries) {
    return report::toText(entries, false);
}

std::string colouredText(const std::vector<report::Entry>& entries) {
    return report::toText(entries, true);
}

std::string jsonl(const std::vector<report::Entry>& entries) {
    return report::toJsonl(entries);
}

}  // namespace

const std::vector<ReportFormat>& reportFormats() {
    // Built on the first call and kept until the program ends, so pointers handed out by
    // reportFormatNamed stay valid.
    static const std::vector<ReportFormat> formats = {
        {"rtf", "rtf", "Документ RTF (*.rtf)", false, rtf, nullptr},
        {"odt", "odt", "Документ OpenDocument (*.odt)", true, odt, nullptr},
        {"pdf", "pdf", "Документ PDF (*.pdf)", true, pdf, nullptr},
        {"html", "html", "Документ HTML (*.html)", false, html, nullptr},
        {"text", "txt", "Текст (*.txt)", false, plainText, colouredText},
        {"jsonl", "jsonl", "", false, jsonl, nullptr},
    };
    return formats;
}

const ReportFormat* reportFormatNamed(std::string_view name) {
    // An exact match on the name, not the suffix: "text" is found, "txt" gives nullptr.
    for (const ReportFormat& format : reportFormats()) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace reportdoc
