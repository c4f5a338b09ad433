#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace project {

// The keys a project file lacks although a project of its counts has them
// (a file cut short, or edited by hand): how many, and in which sections.
// The open leaves their cells empty; this is what it says about them.
class MissingKeys {
public:
    // One more key of `section` missing.
    void add(std::string_view section);

    int count() const { return count_; }
    bool any() const { return count_ > 0; }
    // The sections with missing keys, in the order a saved file keeps them.
    std::vector<std::string> sections() const;
    // Whether a missing key belongs to a section the Calculate command reads;
    // the study's settings alone leave it as it is.
    bool affectCalculation() const;

    // "Файл \"PATH\" неполон ...: нет N ячеек таблиц [A] и [B]; они открыты
    // пустыми ..."
    std::string message(const std::string& path) const;

private:
    struct Tally {
        std::string section;
        int count = 0;
    };
    std::vector<Tally> tallies_;
    int count_ = 0;
};

}  // namespace project
