// Save, open, save again: an arbitrary form saved into an arbitrary existing
// file opens as that form, and saving what opened changes no byte.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "fuzz/bytechoices.h"
#include "fuzz/checks.h"
#include "fuzz/workfolder.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "project/projectreader.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Pieces of cell texts: numbers, blanks, quotes, INI syntax, line breaks,
// Cyrillic, a zero byte.
// clang-format off
constexpr std::array<std::string_view, 24> kPieces = {
    "", "0", "1,5", "2.5E-3", " ", "\t", "\"", "'", "=", ";", "[", "]",
    "\r", "\n", "\r\n", "Ж", "ёлка", "a", "_", "1_1", "[Step1]", "NumbOfProd=9",
    std::string_view("\0", 1), "  \"x\"  ",
};
// clang-format on

std::string text(Choices& choices) {
    std::string out;
    for (std::uint32_t n = choices.below(6); n > 0; --n) {
        out += kPieces[choices.below(kPieces.size())];
    }
    return out;
}

void fillGrid(Choices& choices, form::Grid& grid) {
    for (int column = 1; column < grid.ColCount(); ++column) {
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
            if (choices.percent(70)) {
                grid.setCell(column, row, text(choices));
            }
        }
    }
}

// Counts, cells and rows; then, at times, fewer products, so that hidden
// cells and rows are there but not saved.
// Any plan input may be set or not, each on its own.
void fillPlan(Choices& choices, form::Plan& plan) {
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (!input.perProduct() && choices.percent(60)) {
            plan.*input.text = text(choices);
        }
    }
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (!input.perProduct()) {
            continue;
        }
        for (std::string& cell : plan.*input.column) {
            if (choices.percent(40)) {
                cell = text(choices);
            }
        }
    }
}

form::Form generatedForm(Choices& choices) {
    form::Form form(choices.percent(50) ? ',' : '.');
    form.setSpinEdit3(1 + static_cast<int>(choices.below(form::kMaxProducts)));
    form.setSpinEdit1(static_cast<int>(choices.below(form::kMaxSeries + 1)));
    form.setSpinEdit2(static_cast<int>(choices.below(form::kMaxSeries + 1)));
    for (form::Grid* grid : form.productGrids()) {
        fillGrid(choices, *grid);
    }
    fillGrid(choices, form.Capacity);
    fillGrid(choices, form.Apparatus);
    for (auto* rows : {&form.rowListHeat, &form.rowListCool}) {
        for (form::HeatRow& row : *rows) {
            row = {choices.percent(50), text(choices), text(choices), text(choices), text(choices)};
        }
    }
    if (choices.percent(50)) {
        fillPlan(choices, form.plan);
    }
    if (choices.percent(20)) {
        form.setSpinEdit3(1 + static_cast<int>(choices.below(form.SpinEdit3())));
    }
    return form;
}

// What a user sees of the form: counts, the cells of the tables and the
// rows. A line break cannot be stored, so it is seen as the blank it
// becomes.
std::string visible(const form::Form& form) {
    std::string out = std::to_string(form.SpinEdit1()) + " " + std::to_string(form.SpinEdit2()) +
                      " " + std::to_string(form.SpinEdit3()) + "\n";
    const auto add = [&out](std::string cell) {
        std::replace(cell.begin(), cell.end(), '\r', ' ');
        std::replace(cell.begin(), cell.end(), '\n', ' ');
        out += cell + '|';
    };
    std::vector<const form::Grid*> grids = form.productGrids();
    grids.push_back(&form.Capacity);
    grids.push_back(&form.Apparatus);
    for (const form::Grid* grid : grids) {
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int column = 0; column < grid->ColCount(); ++column) {
                add(grid->Cells(column, row));
            }
            out += '\n';
        }
    }
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (!input.perProduct()) {
            add(form.plan.*input.text);
        }
    }
    out += '\n';
    for (int i = 0; i < form.SpinEdit3(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        for (const form::PlanInput& input : form::kPlanInputs) {
            if (input.perProduct()) {
                add((form.plan.*input.column)[index]);
            }
        }
        out += '\n';
    }
    for (const auto* rows : {&form.rowListHeat, &form.rowListCool}) {
        const auto count = std::min(rows->size(), static_cast<std::size_t>(form.SpinEdit3()));
        for (std::size_t k = 0; k < count; ++k) {
            const form::HeatRow& row = (*rows)[k];
            out += row.check ? "1|" : "0|";
            for (const std::string* cell :
                 {&row.startTemp, &row.endTemp, &row.agentTemp, &row.selfHeat}) {
                add(*cell);
            }
            out += '\n';
        }
    }
    return out;
}

std::string readWhole(const std::string& path) {
    try {
        return project::readProjectFile(path);
    } catch (const project::ReadError& error) {
        return std::string("unreadable: ") + error.what();
    }
}

bool writeWhole(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && project::writeAll(fd, bytes);
    return fd >= 0 && ::close(fd) == 0 && written;
}

std::string roundTrip(const form::Form& form, const std::string& path) {
    try {
        project::saveProject(form, path);
    } catch (const std::exception& error) {
        return std::string("the save failed: ") + error.what();
    }
    const std::string saved = readWhole(path);
    form::Form opened;
    try {
        project::loadProject(opened, path);
    } catch (const std::exception& error) {
        return std::string("the saved file does not open: ") + error.what();
    }
    if (visible(opened) != visible(form)) {
        return "the saved file opens as another form";
    }
    try {
        project::saveProject(opened, path);
    } catch (const std::exception& error) {
        return std::string("saving the opened form failed: ") + error.what();
    }
    if (readWhole(path) != saved) {
        return "saving the opened form changed the file";
    }
    return {};
}

std::string leftoversIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "plant.ini") {
            return "the save left " + entry.path().filename().string();
        }
    }
    return {};
}

}  // namespace

// The first two bytes: the top bit set for no existing file, the other
// fifteen the length of the existing file's bytes that follow; the rest
// decides the form.
std::string checkRoundTripBytes(std::string_view bytes) {
    const std::string& folder = workFolder();
    if (folder.empty()) {
        return {};  // no folder to save into: nothing to check
    }
    const std::string path = folder + "/plant.ini";
    ::unlink(path.c_str());
    const auto header = [&](std::size_t k) {
        return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
    };
    const bool existing = (header(0) & 0x80) == 0;
    const std::size_t length =
        std::min<std::size_t>(((header(0) & 0x7F) << 8) | header(1),
                              bytes.size() - std::min<std::size_t>(bytes.size(), 2));
    const std::string_view file = bytes.substr(std::min<std::size_t>(bytes.size(), 2), length);
    if (existing && !writeWhole(path, file)) {
        return {};  // no room to write: nothing to check
    }
    ByteChoices choices(bytes.substr(std::min(bytes.size(), 2 + length)));
    const form::Form form = generatedForm(choices);
    std::string fault = roundTrip(form, path);
    if (fault.empty()) {
        fault = leftoversIn(folder);
    }
    ::unlink(path.c_str());
    return fault;
}

}  // namespace fuzz
