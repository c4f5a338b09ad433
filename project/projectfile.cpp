#include "project/projectfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "project/inifile.h"
#include "project/projectreader.h"
#include "project/studysection.h"

namespace project {

namespace {

using form::Form;
using form::Grid;
using form::HeatRow;

struct GridSection {
    std::string_view section;
    Grid Form::*grid;
    int firstRow;  // the grids with a header row do not store it
};

// clang-format off
constexpr GridSection kProductGrids[] = {
    {"BatchSize",    &Form::StringGrid1,  1},
    {"DenInputStr",  &Form::StringGrid2,  1},
    {"DenAddStr",    &Form::StringGrid3,  1},
    {"CoefRash",     &Form::StringGrid4,  1},
    {"RashCoef",     &Form::StringGrid5,  1},
    {"ShtDiam",      &Form::StringGrid6,  1},
    {"CoefTeplPer",  &Form::StringGrid11, 1},
    {"ChemDur",      &Form::StringGrid12, 1},
    {"heatCapacity", &Form::StringGrid13, 1},
    {"FillFactor",   &Form::StringGrid14, 1},
};
constexpr GridSection kCapacity  = {"Capacity", &Form::Capacity,  0};
constexpr GridSection kApparatus = {"App",      &Form::Apparatus, 0};

// Loading reads the nozzle diameters first.
constexpr GridSection kLoadOrder[] = {
    kProductGrids[5], kProductGrids[0], kProductGrids[1], kProductGrids[2],
    kProductGrids[3], kProductGrids[4], kProductGrids[6], kProductGrids[7],
    kProductGrids[8], kProductGrids[9], kCapacity,        kApparatus,
};

// The grids whose row count loading sets once more after the count handlers.
constexpr Grid Form::*kResizedOnLoad[] = {
    &Form::StringGrid1,  &Form::StringGrid2,  &Form::StringGrid4, &Form::StringGrid5,
    &Form::StringGrid11, &Form::StringGrid12, &Form::StringGrid13,
};
// clang-format on

constexpr std::string_view kPlan = "Plan";
constexpr std::string_view kHeat = "Heat";
constexpr std::string_view kCool = "Cool";
constexpr std::string_view kRowKeyPrefixes[] = {"check_", "tb_", "te_", "ta_", "self_"};

std::string cellKey(int column, int row) {
    return std::to_string(column) + '_' + std::to_string(row);
}

std::string rowKey(std::string_view prefix, std::size_t k) {
    return std::string(prefix) + std::to_string(k);
}

// Cells column by column, each column from the first stored row down.
void writeGrid(IniFile& ini, const Form& form, const GridSection& grid) {
    const Grid& cells = form.*grid.grid;
    for (int column = 1; column < cells.ColCount(); ++column) {
        for (int row = grid.firstRow; row < cells.RowCount(); ++row) {
            ini.WriteString(grid.section, cellKey(column, row), cells.Cells(column, row));
        }
    }
}

// Whether the file at hand holds the key: a plan emptied since is written
// over it, so that the old plan does not come back on opening.
bool holds(const IniFile& ini, std::string_view section, std::string_view key) {
    // Two defaults that no value equals both of: a cell may hold any byte.
    static const std::string kAbsent = std::string(1, '\0');
    static const std::string kAlsoAbsent = std::string(1, '\1');
    return ini.ReadString(section, key, kAbsent) != kAbsent ||
           ini.ReadString(section, key, kAlsoAbsent) != kAlsoAbsent;
}

// Reads the keys of the project: a missing one gives an empty text, an
// unticked row or the new project's count, and is told in `missing`.
class KeyReader {
public:
    KeyReader(const IniFile& ini, MissingKeys& missing) : ini_(ini), missing_(missing) {}

    std::string text(std::string_view section, const std::string& key) {
        if (!holds(ini_, section, key)) {
            missing_.add(section);
            return {};
        }
        return ini_.ReadString(section, key, "");
    }

    bool tick(std::string_view section, const std::string& key) {
        if (text(section, key).empty()) {
            return false;
        }
        return ini_.ReadBool(section, key, false);
    }

    // A count that does not read as one is missing too: two different
    // defaults tell a stated count from any other text.
    int count(std::string_view section, std::string_view key, int newProjects) {
        const int stated = ini_.ReadInteger(section, key, 0);
        if (stated != ini_.ReadInteger(section, key, 1)) {
            missing_.add(section);
            return newProjects;
        }
        return stated;
    }

    const IniFile& ini() const { return ini_; }
    MissingKeys& missing() { return missing_; }

private:
    const IniFile& ini_;
    MissingKeys& missing_;
};

void readGrid(KeyReader& reader, Form& form, const GridSection& grid) {
    Grid& cells = form.*grid.grid;
    for (int column = 1; column < cells.ColCount(); ++column) {
        for (int row = grid.firstRow; row < cells.RowCount(); ++row) {
            cells.setCell(column, row, reader.text(grid.section, cellKey(column, row)));
        }
    }
}

std::size_t rowsToStore(const Form& form, const std::vector<HeatRow>& rows) {
    return std::min(rows.size(), static_cast<std::size_t>(form.SpinEdit3()));
}

void writeRows(IniFile& ini, std::string_view section, const Form& form,
               const std::vector<HeatRow>& rows) {
    for (std::size_t k = 0; k < rowsToStore(form, rows); ++k) {
        const HeatRow& row = rows[k];
        ini.WriteBool(section, rowKey("check_", k), row.check);
        ini.WriteString(section, rowKey("tb_", k), row.startTemp);
        ini.WriteString(section, rowKey("te_", k), row.endTemp);
        ini.WriteString(section, rowKey("ta_", k), row.agentTemp);
        ini.WriteString(section, rowKey("self_", k), row.selfHeat);
    }
}

// The tick decides which edits are enabled; the row derives that itself.
void readRows(KeyReader& reader, std::string_view section, const Form& form,
              std::vector<HeatRow>& rows) {
    for (std::size_t k = 0; k < rowsToStore(form, rows); ++k) {
        HeatRow& row = rows[k];
        row.check = reader.tick(section, rowKey("check_", k));
        row.startTemp = reader.text(section, rowKey("tb_", k));
        row.endTemp = reader.text(section, rowKey("te_", k));
        row.agentTemp = reader.text(section, rowKey("ta_", k));
        row.selfHeat = reader.text(section, rowKey("self_", k));
    }
}

// Whether `input`'s key for `product` is written: with every plan that has
// any text, or, for the inputs added later, only when set, so that a plan
// without them is saved as it was before them. A key the file holds already
// is written over, emptied or not, so that an old value does not come back.
bool writesKey(const IniFile& ini, const form::PlanInput& input, const std::string& key,
               const std::string& text, bool planHasText) {
    const bool set = input.stored == form::PlanStored::WithPlan ? planHasText : !text.empty();
    return set || holds(ini, kPlan, key);
}

// The inputs stored with every plan first, then those added later; within
// each, the whole plan's inputs, then the per-product ones column by column.
void writePlan(IniFile& ini, const Form& form) {
    const form::Plan& plan = form.plan;
    const bool planHasText = plan.hasAnyValue();
    const auto write = [&](const form::PlanInput& input, int product, const std::string& text) {
        const std::string key = input.keyOf(product);
        if (writesKey(ini, input, key, text, planHasText)) {
            ini.WriteString(kPlan, key, text);
        }
    };
    for (const form::PlanStored stored : {form::PlanStored::WithPlan, form::PlanStored::WhenSet}) {
        for (const form::PlanInput& input : form::kPlanInputs) {
            if (input.stored == stored && !input.perProduct()) {
                write(input, -1, plan.*input.text);
            }
        }
        for (const form::PlanInput& input : form::kPlanInputs) {
            if (input.stored != stored || !input.perProduct()) {
                continue;
            }
            for (int i = 0; i < form.SpinEdit3(); ++i) {
                write(input, i, (plan.*input.column)[static_cast<std::size_t>(i)]);
            }
        }
    }
}

// A plan belongs to its project: a file without [Plan] has none. A plan
// with any text is saved with its fund and every product's output, so a
// plan that lacks one of them was cut.
void readPlan(KeyReader& reader, Form& form) {
    const IniFile& ini = reader.ini();
    form::Plan& plan = form.plan;
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (!input.perProduct()) {
            plan.*input.text = ini.ReadString(kPlan, input.keyOf(-1), "");
            continue;
        }
        for (int i = 0; i < form.SpinEdit3(); ++i) {
            (plan.*input.column)[static_cast<std::size_t>(i)] =
                ini.ReadString(kPlan, input.keyOf(i), "");
        }
    }
    if (!plan.hasAnyValue()) {
        return;
    }
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (input.stored != form::PlanStored::WithPlan) {
            continue;
        }
        const int keys = input.perProduct() ? form.SpinEdit3() : 1;
        for (int i = 0; i < keys; ++i) {
            if (!holds(ini, kPlan, input.keyOf(input.perProduct() ? i : -1))) {
                reader.missing().add(kPlan);
            }
        }
    }
}

// The change handlers run when a count changes; they run once more so that
// the grids and rows match the counts however far they moved.
void readCounts(KeyReader& reader, Form& form) {
    form.setSpinEdit3(reader.count("Step1", "NumbOfProd", form.SpinEdit3()));
    form.setSpinEdit1(reader.count("Step3", "NumbOfApp", form.SpinEdit1()));
    form.setSpinEdit2(reader.count("Step3", "NumbOfcapacity", form.SpinEdit2()));
    form.SpinEdit1Change();
    form.SpinEdit2Change();
    form.SpinEdit3Change();
    for (Grid Form::*grid : kResizedOnLoad) {
        (form.*grid).setRowCount(form.SpinEdit3() + 1);
    }
}

// Decimal digits as the program writes a number: no sign, no leading zero.
std::size_t numberAt(std::string_view text) {
    const std::size_t digits =
        std::find_if_not(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) -
        text.begin();
    return digits > 1 && text.front() == '0' ? 0 : digits;
}

bool isNumber(std::string_view text) {
    return !text.empty() && numberAt(text) == text.size();
}

// "COLUMN_ROW", the key of a table cell; columns count from 1.
bool isCellKey(std::string_view name) {
    const std::size_t column = numberAt(name);
    return column > 0 && name.front() != '0' && column < name.size() && name[column] == '_' &&
           isNumber(name.substr(column + 1));
}

bool startsWithFolded(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// "check_K", "tb_K" and the others of a heating or cooling row.
bool isRowKey(std::string_view name) {
    return std::any_of(
        std::begin(kRowKeyPrefixes), std::end(kRowKeyPrefixes), [name](std::string_view prefix) {
            return startsWithFolded(name, prefix) && isNumber(name.substr(prefix.size()));
        });
}

// A file without a single key that the project reads is another kind of file
// (or a project in an encoding that it was not read in), whatever its
// sections are called: opening it would silently keep the window's values,
// and the next save would write the project into it. The plan (and any other
// add-on section) alone makes no project either.
bool holdsAProjectKey(const IniFile& ini) {
    const auto hasCell = [&ini](const GridSection& grid) {
        return ini.AnyKeyName(grid.section, isCellKey);
    };
    return holds(ini, "Step1", "NumbOfProd") || holds(ini, "Step3", "NumbOfApp") ||
           holds(ini, "Step3", "NumbOfcapacity") ||
           std::any_of(std::begin(kLoadOrder), std::end(kLoadOrder), hasCell) ||
           ini.AnyKeyName(kHeat, isRowKey) || ini.AnyKeyName(kCool, isRowKey);
}

// The save writes nothing that its own open would refuse.
void refuseTooLarge(const std::string& path, const std::string& bytes) {
    if (bytes.size() > kProjectFileLimit) {
        throw SaveError(path, "File too large: the project takes " + std::to_string(bytes.size()) +
                                  " bytes, and a project file holds at most " +
                                  kProjectFileLimitText + " so that it can be opened again");
    }
}

}  // namespace

std::string withIniSuffix(const std::string& fileName) {
    constexpr std::string_view kSuffix = ".ini";
    const bool hasSuffix =
        fileName.size() >= kSuffix.size() &&
        std::equal(kSuffix.begin(), kSuffix.end(), fileName.end() - kSuffix.size(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
    return hasSuffix ? fileName : fileName + std::string(kSuffix);
}

namespace {

// The form written over `existing` (a new file's content where there is none).
std::string projectBytes(const form::Form& form, const std::optional<std::string>& existing,
                         const std::string& path) {
    IniFile ini = existing ? IniFile::fromBytes(*existing) : IniFile();
    ini.WriteInteger("Step1", "NumbOfProd", form.SpinEdit3());
    for (const GridSection& grid : kProductGrids) {
        writeGrid(ini, form, grid);
    }
    ini.WriteInteger("Step3", "NumbOfApp", form.SpinEdit1());
    ini.WriteInteger("Step3", "NumbOfcapacity", form.SpinEdit2());
    writeGrid(ini, form, kCapacity);
    writeGrid(ini, form, kApparatus);
    writeRows(ini, kHeat, form, form.rowListHeat);
    writeRows(ini, kCool, form, form.rowListCool);
    writePlan(ini, form);
    writeStudySection(ini, form);
    std::string bytes = ini.toBytes();
    refuseTooLarge(path, bytes);
    return bytes;
}

}  // namespace

void saveProject(const form::Form& form, const std::string& path) {
    mergeIntoFile(path, [&](const std::optional<std::string>& existing) {
        return projectBytes(form, existing, path);
    });
}

void saveProjectWhole(const form::Form& form, const std::string& path) {
    writeFileAtomically(path, projectBytes(form, std::nullopt, path));
}

MissingKeys loadProject(form::Form& form, const std::string& path) {
    // Read and parsed whole before the form changes, so a file that cannot be
    // read leaves the form as it was.
    const IniFile ini = IniFile::fromBytes(readProjectFile(path));
    if (!holdsAProjectKey(ini)) {
        throw ReadError(path, kNotAProjectFile, false);
    }
    // The file is the whole project: whatever it lacks starts as in a new
    // project, never with the values of the project open before.
    form::Form opened;
    opened.EditRatioV_H = form.EditRatioV_H;
    opened.RadioGroup1 = form.RadioGroup1;
    MissingKeys missing;
    KeyReader reader(ini, missing);
    readCounts(reader, opened);
    for (const GridSection& grid : kLoadOrder) {
        readGrid(reader, opened, grid);
    }
    readRows(reader, kHeat, opened, opened.rowListHeat);
    readRows(reader, kCool, opened, opened.rowListCool);
    readPlan(reader, opened);
    readStudySection(ini, opened, missing);
    form = std::move(opened);
    return missing;
}

}  // namespace project
