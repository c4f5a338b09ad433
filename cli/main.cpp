// kalmeno-calc: the Calculate command without a window. It opens a project
// file as the window's "Открыть" does, runs the very same engine into a
// report kept in memory and prints that report.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/records.h"
#include "cli/options.h"
#include "form/form.h"
#include "numbers/errors.h"
#include "project/inifile.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "report/writers.h"
#include "userlocale/decimalseparator.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;
constexpr int kBadInvocation = 2;

// The project loader's own reader: it opens without blocking, so a FIFO or a
// device given by mistake cannot hang the program.
bool isReadableFile(const std::string& path) {
    try {
        return project::readExistingFile(path).has_value();
    } catch (const project::SaveError&) {
        return false;
    }
}

// How the command ended when it did not run to its end.
struct Ending {
    enum class Kind { None, Message, Error };
    Kind kind = Kind::None;
    std::string text;
};

Ending runCalculate(const form::Form& form, report::MemoryReport& memory, char separator) {
    calc::CalcState state;
    try {
        calc::calculate(form, state, memory, separator);
    } catch (const numbers::InputRejected& rejected) {
        return {Ending::Kind::Message, rejected.what()};
    } catch (const std::exception& error) {
        return {Ending::Kind::Error, error.what()};
    }
    return {};
}

std::string render(const cli::Options& options, std::vector<report::Entry> entries,
                   const Ending& ending) {
    if (options.format == cli::Format::Jsonl) {
        std::string out = report::toJsonl(entries);
        if (ending.kind != Ending::Kind::None) {
            const char* key = ending.kind == Ending::Kind::Message ? "message" : "error";
            out += std::string("{\"") + key + "\":" + report::jsonString(ending.text) + "}\n";
        }
        return out;
    }
    if (ending.kind != Ending::Kind::None) {
        report::Entry last;
        last.text = (ending.kind == Ending::Kind::Message ? "Message: " : "Error: ") + ending.text;
        last.color = report::clRed;
        entries.push_back(std::move(last));
    }
    switch (options.format) {
        case cli::Format::Rtf:
            return report::toRtf(entries);
        case cli::Format::Html:
            return report::toHtml(entries);
        default:
            return report::toText(entries, isatty(STDOUT_FILENO) == 1);
    }
}

int run(const cli::Options& options) {
    if (!isReadableFile(options.projectPath)) {
        std::fprintf(stderr, "kalmeno-calc: cannot read the project file '%s'\n",
                     options.projectPath.c_str());
        return kBadInvocation;
    }
    const char separator = options.decimalSeparator.value_or(userlocale::userDecimalSeparator());
    form::Form form(separator);
    project::loadProject(form, options.projectPath);
    form.RadioGroup1 = options.searchMaxApp ? 1 : 0;
    if (options.ratio) {
        form.EditRatioV_H = *options.ratio;
    }

    report::MemoryReport memory;
    const Ending ending = runCalculate(form, memory, separator);
    const std::string out = render(options, memory.entries(), ending);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("kalmeno-calc: writing the report");
        return kEndedEarly;
    }
    return ending.kind == Ending::Kind::None ? kCompleted : kEndedEarly;
}

}  // namespace

int main(int argc, char** argv) {
    cli::Options options;
    try {
        options = cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        std::fprintf(stderr, "kalmeno-calc: %s\nTry 'kalmeno-calc --help'.\n",
                     error.message.c_str());
        return kBadInvocation;
    }
    if (options.help) {
        std::fputs(cli::kUsage, stdout);
        return kCompleted;
    }
    return run(options);
}
