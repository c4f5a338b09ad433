// kalmeno-calc: the Calculate command without a window. It opens a project
// file as the window's "Открыть" does, runs the very same engine into a
// report kept in memory and prints that report.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calculate.h"
#include "calc/records.h"
#include "cli/options.h"
#include "cli/pagedoutput.h"
#include "cli/resultsoutput.h"
#include "cli/studyoutput.h"
#include "form/form.h"
#include "project/projectfile.h"
#include "project/projectreader.h"
#include "project/standardstreams.h"
#include "report/memoryreport.h"
#include "report/writers.h"
#include "reportdoc/reportformats.h"
#include "results/calculation.h"
#include "results/cycleresults.h"
#include "results/variantrun.h"
#include "userlocale/decimalseparator.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;
constexpr int kBadInvocation = 2;

// Where standard output goes, for a message about a failed write: the file's
// name when it is one ("/dev/full"), else the descriptor's own description.
std::string outputName() {
    char target[4096];
    const ssize_t length = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
    if (length <= 0) {
        return "standard output";
    }
    return "standard output (" + std::string(target, static_cast<std::size_t>(length)) + ")";
}

// Every write is checked, so a full disk or a closed reader ends the program
// with exit status 1 however much of the report went out before.
bool writeReport(std::string_view bytes) {
    return project::writeAll(STDOUT_FILENO, bytes);
}

bool endedBy(const results::Calculation& done, results::VariantRun::Ending ending) {
    return done.run.ending == ending;
}

// A message or an error that ended the calculation follows the report: in
// jsonl as an object of its own, elsewhere as a red line.
std::string render(const reportdoc::ReportFormat& format, std::vector<report::Entry> entries,
                   const results::Calculation& done) {
    const bool message = endedBy(done, results::VariantRun::Ending::Message);
    if (format.name == "jsonl") {
        std::string out = format.write(entries);
        if (done.endedEarly()) {
            const char* key = message ? "message" : "error";
            out += std::string("{\"") + key + "\":" + report::jsonString(done.run.text) + "}\n";
        }
        return out;
    }
    if (done.endedEarly()) {
        report::Entry last;
        last.text = (message ? "Message: " : "Error: ") + done.run.text;
        last.color = report::clRed;
        entries.push_back(std::move(last));
    }
    if (format.paged) {
        return cli::pagedReport(format, entries);
    }
    if (format.writeForTerminal != nullptr && isatty(STDOUT_FILENO) == 1) {
        return format.writeForTerminal(entries);
    }
    return format.write(entries);
}

// A copy left by an interrupted in-place save is only named: the command
// reads the file it was given, and the user decides which to keep.
void tellInterruptedSave(const std::string& path) {
    if (const auto backup = project::interruptedSaveOf(path)) {
        std::fprintf(stderr,
                     "kalmeno-calc: the last save of '%s' was interrupted, so the file may be "
                     "incomplete; its content before that save is kept in '%s'\n",
                     path.c_str(), backup->c_str());
    }
}

// The file is read once, by the loader, which names the reason it could not.
std::optional<project::MissingKeys> load(form::Form& form, const std::string& path) {
    tellInterruptedSave(path);
    std::string reason;
    try {
        return project::loadProject(form, path);
    } catch (const project::ReadError& error) {
        reason = error.reason();
    } catch (const std::bad_alloc&) {
        reason = results::kOutOfMemory;
    }
    std::fprintf(stderr, "kalmeno-calc: cannot read the project file '%s': %s\n", path.c_str(),
                 reason.c_str());
    return std::nullopt;
}

// A file cut short is said to be; it ends the command where what it lacks
// is read, so that no result rests on cells it never held.
bool mayRunOn(const project::MissingKeys& missing, const cli::Options& options) {
    if (!missing.any()) {
        return true;
    }
    std::fprintf(stderr, "kalmeno-calc: %s\n", missing.message(options.projectPath).c_str());
    return !missing.affectCalculation() && !options.designStudy;
}

int run(const cli::Options& options) {
    const char separator = options.decimalSeparator.value_or(userlocale::userDecimalSeparator());
    form::Form form(separator);
    const std::optional<project::MissingKeys> missing = load(form, options.projectPath);
    if (!missing) {
        return kBadInvocation;
    }
    if (!mayRunOn(*missing, options)) {
        return kEndedEarly;
    }
    form.setSearchMaxApp(options.searchMaxApp);
    if (options.ratio) {
        form.EditRatioV_H = *options.ratio;
    }

    if (options.designStudy) {
        return cli::printDesignStudy(options, form, separator);
    }
    if (options.format == cli::Format::Summary || options.format == cli::Format::ResultsJson) {
        return cli::printSummary(options, form, separator);
    }

    report::MemoryReport memory;
    calc::CalcState state;
    const results::Calculation done = results::calculateCommand(form, state, memory, separator);
    const std::string out = render(*options.reportFormat, memory.entries(), done);
    if (!writeReport(out)) {
        const int error = errno;
        std::fprintf(stderr, "kalmeno-calc: cannot write the report to %s: %s\n",
                     outputName().c_str(), std::strerror(error));
        return kEndedEarly;
    }
    cli::reportEnding(done.run, separator);
    if (options.chartPath && !cli::writeChart(*options.chartPath, done.run, separator)) {
        return kEndedEarly;
    }
    return done.endedEarly() ? kEndedEarly : kCompleted;
}

}  // namespace

int main(int argc, char** argv) {
    const project::StandardStreams streams = project::openClosedStandardStreams();
    cli::Options options;
    try {
        options = cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "kalmeno-calc: %s\nTry 'kalmeno-calc --help'.\n",
                     error.message.c_str());
        return kBadInvocation;
    }
    // Whatever the command would print could go nowhere.
    if (streams.outputWasClosed) {
        std::fputs("kalmeno-calc: standard output is closed; nothing was written\n", stderr);
        return kEndedEarly;
    }
    if (options.help) {
        std::fputs(cli::kUsage, stdout);
        return kCompleted;
    }
    if (options.version) {
        std::printf("kalmeno-calc (Kalmeno) %s\n", KALMENO_VERSION);
        return kCompleted;
    }
    try {
        return run(options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kalmeno-calc: %s\n", results::kOutOfMemory);
        return kEndedEarly;
    }
}
