#include "cli/studyoutput.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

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

// DIR/apparatus-K.ini, each written afresh so that it is the very project
// that was calculated; the folder and its missing parents are made first, as
// output folders are.
bool writeCandidates(const std::string& folder, const results::DesignStudy& study) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "kalmeno-calc: cannot create the folder '%s': %s\n", folder.c_str(),
                     made.message().c_str());
        return false;
    }
    for (const results::Candidate& c : study.candidates) {
        const std::string path =
            (std::filesystem::path(folder) / ("apparatus-" + std::to_string(c.column) + ".ini"))
                .string();
        try {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            project::saveProject(c.project, path);
        } catch (const project::SaveError& error) {
            std::fprintf(stderr, "kalmeno-calc: %s\n", error.what());
            return false;
        }
    }
    return true;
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
