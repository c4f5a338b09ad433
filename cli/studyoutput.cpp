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
#include "results/studyrange.h"

namespace cli {

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;
constexpr int kBadInvocation = 2;

// The command line's text for `setting`, if it gives one.
const std::optional<std::string>& optionFor(const Options& options,
                                            const form::StudySetting& setting) {
    if (setting.text == &form::StudyInputs::rule) {
        return options.batches;
    }
    if (setting.text == &form::StudyInputs::costA) {
        return options.costA;
    }
    if (setting.text == &form::StudyInputs::costB) {
        return options.costB;
    }
    return options.maxParallel;
}

std::string optionNeeds(const form::StudySetting& setting) {
    switch (setting.limit) {
        case form::StudyLimit::AboveZero:
            return "a finite number above zero";
        case form::StudyLimit::AtLeastZero:
            return "a finite number not below zero";
        case form::StudyLimit::WholeNumber:
            return "a whole number from " + numbers::numberToText(setting.least, '.') + " to " +
                   numbers::numberToText(setting.most, '.');
        case form::StudyLimit::RuleName:
            break;
    }
    return "entered or largest";
}

// The project's own texts with those of the command line over them.
form::StudyInputs textsFor(const Options& options, const form::StudyInputs& project) {
    form::StudyInputs texts = project;
    for (const form::StudySetting& setting : form::kStudySettings) {
        if (const auto& given = optionFor(options, setting)) {
            texts.*setting.text = *given;
        }
    }
    return texts;
}

// The texts read as one with one set of limits; a text that does not read
// ends the run, named as the file or the command line gave it.
results::StudySettings settingsFor(const Options& options, const form::StudyInputs& texts,
                                   char separator) {
    const std::vector<form::StudyFault> faults = form::studyFaults(texts, separator);
    if (!faults.empty()) {
        const form::StudySetting& setting = *faults.front().setting;
        if (optionFor(options, setting)) {
            throw UsageError{std::string(setting.option) + " must be " + optionNeeds(setting) +
                             ", not '" + faults.front().text + "'"};
        }
        throw UsageError{form::studyFaultMessage(faults.front())};
    }
    const results::StudySettings settings = results::studySettingsOf(texts, separator);
    if (options.costB && !settings.cost) {
        throw UsageError{"--cost-b needs a cost law: give --cost-a too"};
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
    const form::StudyInputs texts = textsFor(options, form.study);
    results::StudySettings settings;
    try {
        settings = settingsFor(options, texts, separator);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "kalmeno-calc: %s\n", error.message.c_str());
        return kBadInvocation;
    }
    const results::DesignStudy study = results::designStudy(form, settings, separator);
    if (const auto refusal = results::studyRangeRefusal(study, texts)) {
        std::fprintf(stderr, "kalmeno-calc: %s\n", refusal->c_str());
        return kBadInvocation;
    }
    if (options.candidatesFolder && !writeCandidates(*options.candidatesFolder, study)) {
        return kEndedEarly;
    }
    const bool written =
        print(options.format == Format::StudyJson ? results::studyJson(study)
                                                  : results::studyText(study, separator));
    return written ? kCompleted : kEndedEarly;
}

}  // namespace cli
