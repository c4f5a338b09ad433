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
