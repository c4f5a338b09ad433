#include "cli/studyoutput.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "numbers/numbers.h"
#include "project/projectfile.h"
#include "results/designstudy.h"
#include "results/studyoutput.h"

namespace cli {

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;
constexpr int kBadInvocation = 2;

long double costNumber(const char* option, const std::string& text, char separator) {
    try {
        return numbers::textToNumber(text, separator);
    } catch (const std::exception& error) {
        throw UsageError{std::string(option) + ": " + error.what()};
    }
}

// The project's own settings with those of the command line over them.
results::StudySettings settingsFor(const Options& options, results::StudySettings settings,
                                   char separator) {
    if (options.batches) {
        settings.rule = *results::ruleNamed(*options.batches);
    }
    if (options.maxParallel) {
        settings.maxParallel = *options.maxParallel;
    }
    if (options.costA) {
        const long double b = settings.cost ? settings.cost->b : results::CostLaw{}.b;
        settings.cost = results::CostLaw{costNumber("--cost-a", *options.costA, separator), b};
    }
    if (options.costB) {
        if (!settings.cost) {
            throw UsageError{"--cost-b needs a cost law: give --cost-a too"};
        }
        settings.cost->b = costNumber("--cost-b", *options.costB, separator);
    }
    return settings;
}

// DIR/apparatus-K.ini, each the very project that was calculated, written
// as every save writes (a file there keeps its owner and attributes, links
// are followed as a save follows them, a folder or a special file under the
// name is refused); the folder and its missing parents are made first, as
// output folders are. A file that cannot be written does not stop the
// others, and the message at the end names every file not written.
bool writeCandidates(const std::string& folder, const results::DesignStudy& study) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "kalmeno-calc: cannot create the folder '%s': %s\n", folder.c_str(),
                     made.message().c_str());
        return false;
    }
    std::vector<std::string> notWritten;
    for (const results::Candidate& c : study.candidates) {
        const std::string path =
            (std::filesystem::path(folder) / ("apparatus-" + std::to_string(c.column) + ".ini"))
                .string();
        try {
            project::saveProjectWhole(c.project, path);
        } catch (const project::SaveError& error) {
            std::fprintf(stderr, "kalmeno-calc: %s\n", error.what());
            notWritten.push_back(path);
        }
    }
    if (!notWritten.empty()) {
        std::string names;
        for (const std::string& path : notWritten) {
            names += (names.empty() ? "'" : ", '") + path + "'";
        }
        std::fprintf(stderr, "kalmeno-calc: %zu of %zu candidate files were not written: %s\n",
                     notWritten.size(), study.candidates.size(), names.c_str());
    }
    return notWritten.empty();
}

bool print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("kalmeno-calc: writing the design study");
        return false;
    }
    return true;
}

}  // namespace

int printDesignStudy(const Options& options, const form::Form& form, char separator) {
    results::StudySettings settings;
    try {
        settings = settingsFor(options, results::studySettingsOf(form.study, separator), separator);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "kalmeno-calc: %s\n", error.message.c_str());
        return kBadInvocation;
    }
    const results::DesignStudy study = results::designStudy(form, settings, separator);
    if (options.candidatesFolder && !writeCandidates(*options.candidatesFolder, study)) {
        return kEndedEarly;
    }
    const bool written =
        print(options.format == Format::StudyJson ? results::studyJson(study)
                                                  : results::studyText(study, separator));
    return written ? kCompleted : kEndedEarly;
}

}  // namespace cli
