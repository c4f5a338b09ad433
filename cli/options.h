#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reportdoc/reportformats.h"

namespace cli {

// The report in one of reportdoc's formats, or one of the outputs only
// kalmeno-calc writes.
enum class Format { Report, Summary, ResultsJson, StudyJson };

// The command line of kalmeno-calc, parsed.
struct Options {
    std::string projectPath;
    bool searchMaxApp = false;
    bool bothVariants = false;  // "--variant both": only with the summary or results-json
    std::optional<std::string> chartPath;
    std::optional<std::string> ratio;
    std::optional<char> decimalSeparator;
    Format format = Format::Report;
    const reportdoc::ReportFormat* reportFormat = reportdoc::reportFormatNamed("text");
    // "--design-study" and its settings; a setting given here overrides the
    // project's own for this run. The texts are read with the decimal
    // separator in use, once the project is loaded.
    bool designStudy = false;
    std::optional<std::string> batches;  // "entered" or "largest"
    std::optional<std::string> costA;
    std::optional<std::string> costB;
    std::optional<std::string> maxParallel;
    std::optional<std::string> candidatesFolder;  // "--write-candidates DIR"
    bool help = false;
    bool version = false;
};

// Thrown for anything the command line does not allow; the text says what.
struct UsageError {
    std::string message;
};

// Whether the output is the report as text, "--format text".
bool isTextReport(const Options& options);

// Accepts "--name value" and "--name=value"; "--help" (or "-h") wins over
// everything else, "--version" over everything but "--help".
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace cli
