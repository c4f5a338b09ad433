// Saving the form into a project file and opening it back, and the faults a
// save must survive without losing the old file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "form/form.h"
#include "project/inifile.h"
#include "project/projectfile.h"
#include "project/projectreader.h"
#include "tests/projectfolder.h"
#include "tests/rowprint.h"

namespace {

namespace fs = std::filesystem;
using form::Form;
using form::Grid;
using form::HeatRow;
using project::IniFile;
using project::ReadError;
using project::SaveError;

// Replaces whatever is at path. The temporary stream is destroyed at the end of the statement,
// which flushes and closes it, so a test may open the file right after the call. Binary mode keeps
// line ends and odd bytes as given.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Root passes permission checks, so tests that rely on a refused read or write skip themselves
// when this is true.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

struct NamedGrid {
    const char* name;
    Grid Form::*grid;
};

// clang-format off
constexpr NamedGrid kGrids[] = {
    {"StringGrid1",  &Form::StringGrid1},  {"StringGrid2",  &Form::StringGrid2},
    {"StringGrid3",  &Form::StringGrid3},  {"StringGrid4",  &Form::StringGrid4},
    {"StringGrid5",  &Form::StringGrid5},  {"StringGrid6",  &Form::StringGrid6},
    {"StringGrid11", &Form::StringGrid11}, {"StringGrid12", &Form::StringGrid12},
    {"StringGrid13", &Form::StringGrid13}, {"StringGrid14", &Form::StringGrid14},
    {"Capacity",     &Form::Capacity},     {"Apparatus",    &Form::Apparatus},
};
// clang-format on

void describeRows(std::ostringstream& out, const char* name, const std::vector<HeatRow>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const HeatRow& row = rows[k];
        // Brackets around each text make empty cells and outer blanks visible in a failed
        // comparison.
        out << name << ' ' << k << ": " << row.check << " [" << row.startTemp << "] ["
            << row.endTemp << "] [" << row.agentTemp << "] [" << row.selfHeat << "]\n";
    }
}

// Everything the window shows, one line per cell or row, so that a failing
// comparison points at the difference.
std::string describe(const Form& form) {
    std::ostringstream out;
    out << "counts " << form.SpinEdit3() << ' ' << form.SpinEdit1() << ' ' << form.SpinEdit2()
        << "\nratio " << form.EditRatioV_H << " variant " << form.RadioGroup1 << '\n';
    for (const NamedGrid& named : kGrids) {
        const Grid& grid = form.*named.grid;
        out << named.name << ' ' << grid.ColCount() << 'x' << grid.RowCount() << '\n';
        for (int column = 0; column < grid.ColCount(); ++column) {
            for (int row = 0; row < grid.RowCount(); ++row) {
                out << "  " << column << '_' << row << " [" << grid.Cells(column, row) << "]\n";
            }
        }
    }
    describeRows(out, "Heat", form.rowListHeat);
    describeRows(out, "Cool", form.rowListCool);
    return out.str();
}

// Texts an engineer may leave in cells: numbers with the comma, empty cells,
// fill-factor pairs, blanks, quotes, "=" and Cyrillic words.
std::string oddText(const std::string& tag, int column, int row) {
    // Since 7 leaves 1 when divided by 6, the kind of text depends on column + row, and neighbours
    // in a row or column differ in kind. Cell 1_1 gives 8 % 6 = 2, a text with outer blanks; cell
    // 1_3 gives 10 % 6 = 4, a Cyrillic one. The result depends on nothing but the arguments, so
    // tests can call it again to get the text expected in a cell.
    switch ((column * 7 + row) % 6) {
        case 0:
            return "";
        case 1:
            return "0,6;0,9";
        case 2:
            return " " + tag + std::to_string(column) + "," + std::to_string(row) + " ";
        case 3:
            return "\"" + tag + "\"=" + std::to_string(row);
        case 4:
            return "Продукт " + tag + std::to_string(column * 100 + row);
        default:
            return tag + std::to_string(column) + "_" + std::to_string(row) + "E-5";
    }
}

// Sets the counts and fills every data cell and every heating and cooling
// row with texts marked by `tag`, ticking every other row.
void fill(Form& form, int products, int apparatus, int tanks, const std::string& tag) {
    // The counts go first because they set the size of the grids and row lists that the loops
    // below run over.
    form.setSpinEdit3(products);
    form.setSpinEdit1(apparatus);
    form.setSpinEdit2(tanks);
    for (const NamedGrid& named : kGrids) {
        Grid& grid = form.*named.grid;
        // Heading rows are left alone. How many there are differs by grid: data keys start at row
        // 0 in [Capacity] and [App] and at row 1 in the product tables.
        const int firstRow = grid.FixedRows();
        for (int column = 1; column < grid.ColCount(); ++column) {
            for (int row = firstRow; row < grid.RowCount(); ++row) {
                grid.setCell(column, row, oddText(tag + named.name, column, row));
            }
        }
    }
    for (std::size_t k = 0; k < form.rowListHeat.size(); ++k) {
        const std::string n = tag + std::to_string(k);
        // Even indexes are ticked in the heating list and odd ones in the cooling list, so the
        // same index has opposite ticks and mixing up the two lists would show. Both lists hold
        // one row per product, which is why one loop bound serves them.
        form.rowListHeat[k] = HeatRow{k % 2 == 0, "20," + n, "80" + n, "", "h" + n};
        form.rowListCool[k] = HeatRow{k % 2 == 1, "  80 ", "'" + n + "'", "5" + n, ""};
    }
}

Form filledForm(int products, int apparatus, int tanks, const std::string& tag) {
    Form form;
    fill(form, products, apparatus, tanks, tag);
    return form;
}

// Section headers and key names in file order; values left out.
std::vector<std::string> sectionsAndKeys(const std::string& bytes) {
    std::vector<std::string> result;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        // getline() splits at the line feed alone, so lines of a CRLF file still end in a carriage
        // return here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A line without = gives npos, and substr() then returns the whole line; that is how
        // section headers come through unchanged.
        result.push_back(line.substr(0, line.find('=')));
    }
    return result;
}

std::vector<std::string> keysOfSection(const std::string& bytes, const std::string& section) {
    const auto all = sectionsAndKeys(bytes);
    std::vector<std::string> keys;
    bool inside = false;
    for (const std::string& entry : all) {
        if (entry.starts_with('[')) {
            // Each header switches collecting on or off, so keys are gathered up to the next
            // section. The name is compared with its case, unlike the matching done when a project
            // is opened.
            inside = entry == "[" + section + "]";
        } else if (inside) {
            keys.push_back(entry);
        }
    }
    return keys;
}

class ProjectFile : public testing::Test {
protected:
    // Declared before plant, whose initialiser uses it: members are initialised in declaration
    // order. Each test runs on a fixture object of its own.
    TempFolder folder;
    std::string plant = folder.file("plant.ini");
};

TEST_F(ProjectFile, RoundTripRestoresTheWholeForm) {
    Form saved = filledForm(3, 5, 4, "a");
    saved.StringGrid14.setCell(1, 1, "0,6;0,9");
    saved.StringGrid14.setCell(2, 3, "");
    project::saveProject(saved, plant);

    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(describe(opened), describe(saved));
    EXPECT_EQ(opened.rowListHeat[0].check, true);
    EXPECT_EQ(opened.rowListCool[0].check, false);
    EXPECT_EQ(opened.StringGrid14.Cells(1, 1), "0,6;0,9");
}

TEST_F(ProjectFile, NeitherRatioNorVariantIsStoredOrTouched) {
    Form saved = filledForm(1, 2, 2, "a");
    // No text that fill() gives this small form contains 0,7, so finding it in the file would mean
    // that the ratio had been stored.
    saved.EditRatioV_H = "0,7";
    saved.RadioGroup1 = 1;
    project::saveProject(saved, plant);
    EXPECT_THAT(readBytes(plant), testing::Not(testing::HasSubstr("0,7")));

    // The point as separator differs from the saved form, so a ratio still reading 0.5 is this
    // form's own default and not something loaded.
    Form opened('.');
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.EditRatioV_H, "0.5");
    EXPECT_EQ(opened.RadioGroup1, 0);
}

// One product, two apparatus and two measuring tanks, as a new file.
TEST_F(ProjectFile, NewFileHoldsTheSectionsAndKeysInWritingOrder) {
    project::saveProject(Form(), plant);
    const std::vector<std::string> lines = {
        "[Step1]",     "NumbOfProd=1",  "[BatchSize]",
        "1_1=",        "[DenInputStr]", "1_1=",
        "[DenAddStr]", "1_1=",          "[CoefRash]",
        "1_1=",        "2_1=",          "3_1=",
        "[RashCoef]",  "1_1=",          "2_1=",
        "[ShtDiam]",   "1_1=",          "2_1=",
        "3_1=",        "[CoefTeplPer]", "1_1=",
        "[ChemDur]",   "1_1=",          "[heatCapacity]",
        "1_1=",        "2_1=",          "[FillFactor]",
        "1_1=",        "2_1=",          "3_1=",
        "[Step3]",     "NumbOfApp=2",   "NumbOfcapacity=2",
        "[Capacity]",  "1_0=",          "1_1=",
        "1_2=",        "2_0=",          "2_1=",
        "2_2=",        "[App]",         "1_0=",
        "1_1=",        "2_0=",          "2_1=",
        "[Heat]",      "check_0=0",     "tb_0=",
        "te_0=",       "ta_0=",         "self_0=",
        "[Cool]",      "check_0=0",     "tb_0=",
        "te_0=",       "ta_0=",         "self_0=",
    };
    std::string expected;
    for (const std::string& line : lines) {
        expected += line + "\r\n";
    }
    // A file created by a save uses CRLF, has no blank lines between sections and carries no byte
    // order mark; the comparison is on the whole file.
    EXPECT_EQ(readBytes(plant), expected);
}

TEST_F(ProjectFile, CellsAreWrittenColumnByColumn) {
    Form form = filledForm(2, 3, 2, "a");
    form.rowListHeat[1].check = true;
    project::saveProject(form, plant);
    const std::string bytes = readBytes(plant);
    // Keys are column_row, and the column advances slowest. [CoefRash] has three columns and a row
    // per product from 1; [App] has a column per apparatus and rows 0 and 1.
    EXPECT_THAT(keysOfSection(bytes, "CoefRash"),
                testing::ElementsAre("1_1", "1_2", "2_1", "2_2", "3_1", "3_2"));
    EXPECT_THAT(keysOfSection(bytes, "App"),
                testing::ElementsAre("1_0", "1_1", "2_0", "2_1", "3_0", "3_1"));
    EXPECT_THAT(keysOfSection(bytes, "Heat"),
                testing::ElementsAre("check_0", "tb_0", "te_0", "ta_0", "self_0", "check_1", "tb_1",
                                     "te_1", "ta_1", "self_1"));
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.ReadString("Heat", "check_1", ""), "1");
    EXPECT_EQ(ini.ReadString("Cool", "check_0", ""), "0");
    // An unticked row keeps the texts of its disabled edits too.
    EXPECT_EQ(ini.ReadString("Cool", "tb_0", ""), "  80 ");
}

// Rows a lower count keeps hidden are not part of the project.
TEST_F(ProjectFile, SavingAtALowerCountWritesOnlyTheRowsUpToIt) {
    Form form = filledForm(3, 2, 2, "a");
    // Lowering the count hides rows without deleting them, so the form still holds products 2 and
    // 3 while it is saved.
    form.setSpinEdit3(1);
    project::saveProject(form, plant);
    const std::string bytes = readBytes(plant);
    for (const char* section : {"Heat", "Cool"}) {
        EXPECT_THAT(keysOfSection(bytes, section),
                    testing::ElementsAre("check_0", "tb_0", "te_0", "ta_0", "self_0"))
            << section;
    }
    EXPECT_THAT(keysOfSection(bytes, "BatchSize"), testing::ElementsAre("1_1"));
    // Raising the count brings the hidden row back: ha2 is h, the tag a and row index 2 from
    // fill(). The save must not have touched it.
    form.setSpinEdit3(3);
    EXPECT_EQ(form.rowListHeat[2].selfHeat, "ha2");
}

TEST_F(ProjectFile, SavingFewerProductsKeepsTheSurplusKeys) {
    project::saveProject(filledForm(3, 5, 4, "old"), plant);
    const Form smaller = filledForm(1, 2, 2, "new");
    project::saveProject(smaller, plant);

    const IniFile ini = IniFile::fromBytes(readBytes(plant));
    EXPECT_EQ(ini.ReadInteger("Step1", "NumbOfProd", 0), 1);
    EXPECT_EQ(ini.ReadString("BatchSize", "1_1", ""), smaller.StringGrid1.Cells(1, 1));
    // Product 3 exists in the first save alone. A save updates its own keys and leaves the rest of
    // the file, so this text survives beside NumbOfProd=1.
    EXPECT_EQ(ini.ReadString("BatchSize", "1_3", ""), oddText("oldStringGrid1", 1, 3));
    EXPECT_EQ(ini.ReadString("App", "5_1", ""), oddText("oldApparatus", 5, 1));
    EXPECT_EQ(ini.ReadString("Heat", "self_2", ""), "hold2");
    EXPECT_EQ(IniFile::fromBytes(readBytes(plant)).toBytes(), readBytes(plant));

    Form opened = filledForm(4, 3, 3, "x");
    // The surplus keys lie beyond the stated counts, so they are not loaded, and the form's own
    // larger tables are cut down as well.
    project::loadProject(opened, plant);
    EXPECT_EQ(describe(opened), describe(smaller));
}

TEST_F(ProjectFile, SaveMergesIntoAHandWrittenFile) {
    writeBytes(plant,
               "; plant of workshop 3\n"
               "[step1]\n"
               "numbofprod = 7\n"
               "Author=Ivanova\n"
               "\n"
               "[Notes]\n"
               "text=kept\n");
    // [step1] and numbofprod match the program's names without regard to case, so 7 is overwritten
    // where it stands and the key keeps its spelling, though the blanks around = go. Sections that
    // the file lacks are appended after [Notes], and the comment and foreign keys stay.
    project::saveProject(Form(), plant);
    const std::string bytes = readBytes(plant);
    EXPECT_TRUE(bytes.starts_with(
        "; plant of workshop 3\n[step1]\nnumbofprod=1\nAuthor=Ivanova\n\n[Notes]\ntext=kept\n"
        "[BatchSize]\n1_1=\n"));
    // The hand-written file uses bare line feeds, and the added lines follow it.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
}

TEST_F(ProjectFile, SavingTwiceGivesTheSameFile) {
    const Form form = filledForm(3, 5, 4, "a");
    project::saveProject(form, plant);
    const std::string first = readBytes(plant);
    project::saveProject(form, plant);
    EXPECT_EQ(readBytes(plant), first);
}

TEST_F(ProjectFile, OpeningMoreProductsGrowsTheGridsAndRows) {
    const Form saved = filledForm(3, 2, 2, "a");
    project::saveProject(saved, plant);
    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 3);
    for (const Grid* grid : opened.productGrids()) {
        EXPECT_EQ(grid->RowCount(), 4);
    }
    EXPECT_EQ(opened.rowListHeat.size(), 3U);
    EXPECT_EQ(opened.rowListCool.size(), 3U);
    EXPECT_EQ(describe(opened), describe(saved));
}

TEST_F(ProjectFile, OpeningFewerProductsShrinksTheGridsAndRows) {
    const Form saved = filledForm(1, 2, 2, "a");
    project::saveProject(saved, plant);
    Form opened = filledForm(4, 6, 5, "b");
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 1);
    for (const Grid* grid : opened.productGrids()) {
        EXPECT_EQ(grid->RowCount(), 2);
    }
    EXPECT_EQ(opened.rowListHeat.size(), 1U);
    EXPECT_EQ(opened.rowListCool.size(), 1U);
    EXPECT_EQ(describe(opened), describe(saved));
}

// The file that states the counts is the whole project up to them: what the
// window held beyond them came from another project and must not come back.
TEST_F(ProjectFile, OpeningFewerProductsEmptiesWhatTheCountsHide) {
    project::saveProject(filledForm(1, 2, 2, "a"), plant);
    Form opened = filledForm(4, 6, 5, "b");
    project::loadProject(opened, plant);
    // The load shrank the tables, and a leftover would be out of sight. Raising all three counts
    // to their former values shows whatever the load left there.
    opened.setSpinEdit3(4);
    opened.setSpinEdit1(6);
    opened.setSpinEdit2(5);
    // Built from the same small project and then enlarged, so it shows what rows look like that
    // were never filled.
    Form expected = filledForm(1, 2, 2, "a");
    expected.setSpinEdit3(4);
    expected.setSpinEdit1(6);
    expected.setSpinEdit2(5);
    EXPECT_EQ(describe(opened), describe(expected));
    for (const Grid* grid : opened.productGrids()) {
        EXPECT_EQ(grid->Cells(1, 4), "");
    }
    EXPECT_EQ(opened.Apparatus.Cells(6, 0), "");
    EXPECT_EQ(opened.Capacity.Cells(5, 2), "");
    EXPECT_EQ(opened.rowListHeat[3], HeatRow{});
    EXPECT_EQ(opened.rowListCool[2], HeatRow{});
}

TEST_F(ProjectFile, LargestThenDemoThenMoreProductsShowsEmptyRowsAndSavesThemEmpty) {
    Form form;
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/largest.ini");
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/demo.ini");
    const int demoProducts = form.SpinEdit3();
    // The larger count uncovers rows that largest.ini had filled and demo.ini does not state.
    form.setSpinEdit3(23);
    for (const Grid* grid : form.productGrids()) {
        for (int row = demoProducts + 1; row <= 23; ++row) {
            for (int col = 1; col < grid->ColCount(); ++col) {
                EXPECT_EQ(grid->Cells(col, row), "") << col << "_" << row;
            }
        }
    }
    // Row lists count from 0 and grid rows from 1, so the first uncovered product is row
    // demoProducts + 1 above and index demoProducts here; with the 3 products of demo.ini, row 4
    // and index 3.
    for (std::size_t k = static_cast<std::size_t>(demoProducts); k < 23; ++k) {
        EXPECT_EQ(form.rowListHeat[k], HeatRow{}) << k;
        EXPECT_EQ(form.rowListCool[k], HeatRow{}) << k;
    }
    project::saveProject(form, plant);
    Form reopened;
    project::loadProject(reopened, plant);
    EXPECT_TRUE(reopened.sameProject(form));
    EXPECT_EQ(reopened.StringGrid1.Cells(1, 23), "");
}

TEST_F(ProjectFile, DemoOpenedAndSavedGivesDemosFile) {
    const std::string demo = std::string(KALMENO_SOURCE_DIR) + "/examples/demo.ini";
    Form form;
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/largest.ini");
    project::loadProject(form, demo);
    project::saveProject(form, plant);
    EXPECT_EQ(readBytes(plant), readBytes(demo));
}

// Cells within the stated counts that the file leaves out open empty: the
// window's values belong to the project open before.
TEST_F(ProjectFile, CellsWithinStatedCountsThatTheFileLacksOpenEmpty) {
    writeBytes(plant, "[Step1]\nNumbOfProd=2\n[Step3]\nNumbOfApp=3\nNumbOfcapacity=3\n");
    Form opened = filledForm(4, 6, 5, "b");
    const project::MissingKeys missing = project::loadProject(opened, plant);
    Form expected;
    expected.setSpinEdit3(2);
    expected.setSpinEdit1(3);
    expected.setSpinEdit2(3);
    EXPECT_EQ(describe(opened), describe(expected));
    // Per product 15 cells of nine grids, 3 nozzle diameters, 3 x 3 tank and
    // 3 x 2 apparatus cells, 5 keys per heating and per cooling row.
    EXPECT_EQ(missing.count(), 2 * 15 + 3 + 9 + 6 + 2 * 5 + 2 * 5);
    // The count above comes to 68. Sections are named in the order a save writes them; Step1 and
    // Step3 are absent because their counts are stated.
    EXPECT_THAT(
        missing.sections(),
        testing::ElementsAre("BatchSize", "DenInputStr", "DenAddStr", "CoefRash", "RashCoef",
                             "ShtDiam", "CoefTeplPer", "ChemDur", "heatCapacity", "FillFactor",
                             "Capacity", "App", "Heat", "Cool"));
}

TEST_F(ProjectFile, AFileWithoutCountsTakesANewProjectsCounts) {
    writeBytes(plant, "[BatchSize]\n1_1=42\n");
    Form opened = filledForm(4, 6, 5, "b");
    // Puts the old rows 2 to 4 out of sight before the load, so the test covers text that was
    // already hidden, not just text the load itself hides.
    opened.setSpinEdit3(1);
    const project::MissingKeys missing = project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 1);
    EXPECT_EQ(opened.SpinEdit1(), 2);
    EXPECT_EQ(opened.SpinEdit2(), 2);
    opened.setSpinEdit3(4);
    EXPECT_EQ(opened.StringGrid1.Cells(1, 1), "42");
    EXPECT_EQ(opened.StringGrid1.Cells(1, 3), "") << "no hidden cell of the project before";
    EXPECT_EQ(opened.rowListHeat[2], HeatRow{});
    // A count that is not stated is itself a missing key, listed under its own section.
    EXPECT_THAT(missing.sections(), testing::Contains("Step1"));
    EXPECT_THAT(missing.sections(), testing::Contains("Step3"));
}

TEST_F(ProjectFile, KeysBeyondTheLoadedCountsAreIgnored) {
    writeBytes(plant, "[Step1]\nNumbOfProd=1\n[BatchSize]\n1_1=one\n1_2=two\n[Heat]\ncheck_1=1\n");
    Form opened = filledForm(2, 2, 2, "b");
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.StringGrid1.Cells(1, 1), "one");
    // Neither the file's key beyond the count nor the window's old text.
    EXPECT_EQ(opened.StringGrid1.Cells(1, 2), "");
    EXPECT_EQ(opened.rowListHeat.size(), 1U);
}

TEST_F(ProjectFile, MissingKeysOpenEmptyNeverWithThePreviousValues) {
    // Keys 1_2 and ta_1 belong to a second product, beyond the default count of one, and are
    // dropped. 2_0 is the second of the two default apparatus, so 3,2 is the one value that
    // arrives.
    writeBytes(plant, "[BatchSize]\n1_2=42\n[App]\n2_0=3,2\n[Cool]\nta_1=-15\n");
    Form opened = filledForm(2, 3, 3, "b");
    project::loadProject(opened, plant);
    // No count is stated: one product, two apparatus, two tanks.
    Form expected;
    expected.Apparatus.setCell(2, 0, "3,2");
    EXPECT_EQ(describe(opened), describe(expected));
}

// ---- files cut short ----

// An example cut right after the first occurrence of `cutAfter`, opened
// after largest.ini (50 products, 20 of each series): what is missing opens
// as in a new project, whatever the project before held.
struct CutCase {
    const char* name;
    const char* example;
    const char* cutAfter;  // nullptr: the whole file
    int missing;
    std::vector<std::string> sections;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name << ": " << c.example << " cut after " << rowprint::quotedOrNone(c.cutAfter);
}

class CutProject : public ProjectFile, public testing::WithParamInterface<CutCase> {
protected:
    std::string cutCopy() {
        const CutCase& c = GetParam();
        std::string bytes = readBytes(example(c.example));
        if (c.cutAfter != nullptr) {
            const std::size_t at = bytes.find(c.cutAfter);
            EXPECT_NE(at, std::string::npos) << c.cutAfter;
            // Keeps the bytes up to and including cutAfter, so a case chooses whether the file
            // ends at a line break or in the middle of a line.
            bytes.resize(at + std::string(c.cutAfter).size());
        }
        writeBytes(plant, bytes);
        return plant;
    }
};

TEST_P(CutProject, OpensWhatItLacksEmptyAndSaysHowMuchOfWhichTables) {
    const CutCase& c = GetParam();
    const std::string cut = cutCopy();
    Form afterAnother;
    project::loadProject(afterAnother, example("largest.ini"));
    const project::MissingKeys missing = project::loadProject(afterAnother, cut);
    // Two missing rows of [ChemDur], 2 x 3 heat capacities, 3 x 3 fill factors, 2 counts, 2 x 3
    // tank and 2 x 2 apparatus cells and 15 keys each for heating and cooling make 59 for
    // InsideChemDur. MidLine gives the same number: its last line has been cut from 2,5 to 2, but
    // the key is there and counts as present.
    EXPECT_EQ(missing.count(), c.missing);
    EXPECT_EQ(missing.sections(), c.sections);

    Form fresh;
    project::loadProject(fresh, cut);
    EXPECT_EQ(describe(afterAnother), describe(fresh)) << "nothing of the project before";
    EXPECT_TRUE(afterAnother.sameProject(fresh));
}

// Hand-counted: demo.ini has 3 products, 8 apparatus and 8 tanks; a file cut
// before [Step3] opens with the new project's 2 apparatus and 2 tanks.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, CutProject, testing::Values(
    CutCase{"Whole",         "demo.ini",           nullptr, 0, {}},
    CutCase{"InsideChemDur", "demo.ini",           "[ChemDur]\r\n1_1=2,5\r\n",
            2 + 6 + 9 + 2 + 2 * 3 + 2 * 2 + 15 + 15,
            {"ChemDur", "heatCapacity", "FillFactor", "Step3", "Capacity", "App", "Heat", "Cool"}},
    CutCase{"MidLine",       "demo.ini",           "[ChemDur]\r\n1_1=2",
            2 + 6 + 9 + 2 + 2 * 3 + 2 * 2 + 15 + 15,
            {"ChemDur", "heatCapacity", "FillFactor", "Step3", "Capacity", "App", "Heat", "Cool"}},
    CutCase{"BeforeStep3",   "demo.ini",           "3_3=0,5;0,9\r\n",
            2 + 2 * 3 + 2 * 2 + 15 + 15, {"Step3", "Capacity", "App", "Heat", "Cool"}},
    CutCase{"InsideHeat",    "demo.ini",           "[Heat]\r\ncheck_0=1\r\n",
            14 + 15,         {"Heat", "Cool"}},
    CutCase{"InsidePlan",    "plan.ini",           "1_2=540\r\n", 1, {"Plan"}},
    CutCase{"AfterFund",     "plan.ini",           "Fund=7920\r\n", 3, {"Plan"}},
    CutCase{"InsideStudy",   "plan-overloaded.ini", "CostA=1\r\n", 2, {"Study"}}
), rowprint::byName);
// clang-format on

// The case of the audit: 2,5 h of the cut file, then 4 and 3 h of demo.ini
// are gone, not shown beside the previous project's values.
TEST_F(ProjectFile, ACutChemDurOpenedAfterAnotherProjectShowsNoneOfItsValues) {
    std::string bytes = readBytes(example("demo.ini"));
    // 18 is the length of [ChemDur], its line break and 1_1=2,5: 9 + 2 + 7. The line break after
    // the value is cut off too, so the last line ends with the file.
    bytes.resize(bytes.find("[ChemDur]\r\n1_1=2,5\r\n") + 18);
    writeBytes(plant, bytes);
    Form form;
    project::loadProject(form, example("largest.ini"));
    // Makes the check for an empty cell below meaningful: largest.ini must have put a text there
    // first.
    ASSERT_FALSE(form.StringGrid12.Cells(1, 2).empty());
    project::loadProject(form, plant);
    EXPECT_EQ(form.StringGrid12.Cells(1, 1), "2,5");
    EXPECT_EQ(form.StringGrid12.Cells(1, 2), "");
    EXPECT_EQ(form.StringGrid12.Cells(1, 3), "");
    EXPECT_EQ(form.SpinEdit1(), 2);
    EXPECT_EQ(form.Apparatus.Cells(1, 0), "");
    EXPECT_EQ(form.rowListHeat[0], HeatRow{});
}

TEST(MissingKeysMessage, CountsTheCellsAndNamesTheTablesInTheFilesOrder) {
    project::MissingKeys missing;
    // Each call stands for one cell, so five calls give 5 cells. The repeated Heat is named once,
    // and the tables come in the order of the file, not of the calls.
    for (const char* section : {"Heat", "ChemDur", "Heat", "Step3", "Heat"}) {
        missing.add(section);
    }
    EXPECT_EQ(missing.message("/p/plant.ini"),
              "Файл \"/p/plant.ini\" неполон (возможно, обрезан): в нем нет 5 ячеек таблиц "
              "[ChemDur], [Step3] и [Heat], которые есть в проекте с его количествами "
              "продуктов, аппаратов и мерников. Эти ячейки открыты пустыми, а не со значениями "
              "прежнего проекта: проверьте их перед расчетом и сохранением.");
    EXPECT_TRUE(missing.affectCalculation());
}

TEST(MissingKeysMessage, OneCellOfOneTableIsSingularAndTheStudyAloneLeavesTheCalculation) {
    project::MissingKeys missing;
    // A gap in [Study] alone leaves affectCalculation() false, while one in [Plan], further down,
    // makes it true.
    missing.add("Study");
    EXPECT_THAT(missing.message("s.ini"),
                testing::HasSubstr("нет 1 ячейки таблицы [Study], которая есть в проекте"));
    EXPECT_FALSE(missing.affectCalculation());
    missing.add("Study");
    EXPECT_THAT(missing.message("s.ini"), testing::HasSubstr("нет 2 ячеек таблицы [Study],"));
    project::MissingKeys many;
    // Russian uses the singular form after 21 as after 1, so the wording cannot simply test for a
    // count of one.
    for (int i = 0; i < 21; ++i) {
        many.add("Plan");
    }
    EXPECT_THAT(many.message("s.ini"),
                testing::HasSubstr("нет 21 ячейки таблицы [Plan], которая есть"));
    EXPECT_TRUE(many.affectCalculation());
}

TEST_F(ProjectFile, OpeningTwiceGivesTheSameFormAsOnce) {
    project::saveProject(filledForm(3, 5, 4, "a"), plant);
    Form once = filledForm(2, 2, 2, "b");
    project::loadProject(once, plant);
    Form twice = filledForm(2, 2, 2, "b");
    project::loadProject(twice, plant);
    project::loadProject(twice, plant);
    EXPECT_EQ(describe(twice), describe(once));
}

TEST_F(ProjectFile, OldFileWithCrLfAndCp1251IsRead) {
    // The escaped bytes are the Windows-1251 letters of the words expected below. FF cannot occur
    // in UTF-8, so the reader has to recognise the older encoding, and the carriage returns must
    // not end up in a cell.
    writeBytes(plant,
               "[Step1]\r\nNumbOfProd=2\r\n"
               "[BatchSize]\r\n1_2=\xEF\xFF\xF2\xFC\r\n"
               "[Heat]\r\ncheck_1=1\r\nself_1=\xE4\xE2\xE0 \xF7\xE0\xF1\xE0\r\n");
    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 2);
    EXPECT_EQ(opened.StringGrid1.Cells(1, 2), "пять");
    EXPECT_TRUE(opened.rowListHeat[1].check);
    EXPECT_EQ(opened.rowListHeat[1].selfHeat, "два часа");
}

TEST_F(ProjectFile, SectionAndKeyNamesMatchInAnyCase) {
    writeBytes(plant,
               "[STEP1]\nNUMBOFPROD=2\n[STEP3]\nNUMBOFAPP=4\nnumbofcapacity=3\n"
               "[BATCHSIZE]\n1_2=5\n[heat]\nCHECK_1=1\nTB_1=20\n[CAPACITY]\n3_2=0,25\n");
    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 2);
    EXPECT_EQ(opened.SpinEdit1(), 4);
    EXPECT_EQ(opened.SpinEdit2(), 3);
    EXPECT_EQ(opened.StringGrid1.Cells(1, 2), "5");
    EXPECT_TRUE(opened.rowListHeat[1].check);
    EXPECT_EQ(opened.rowListHeat[1].startTemp, "20");
    EXPECT_EQ(opened.Capacity.Cells(3, 2), "0,25");
}

struct TickCase {
    const char* name;
    const char* line;  // nullptr: no such key
    bool before;
    bool after;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quotedOrNone(c.line) << " turns "
        << (c.before ? "ticked" : "clear") << " into " << (c.after ? "ticked" : "clear");
}

class ProjectTick : public ProjectFile, public testing::WithParamInterface<TickCase> {};

TEST_P(ProjectTick, StoredIntegerDecidesAndAnythingElseIsClear) {
    const TickCase& c = GetParam();
    // tb_0 is there even when a case has no check_0 line: a file without a single key of the
    // project would be refused before the tick could be looked at.
    writeBytes(plant, std::string("[Heat]\n") + (c.line ? c.line : "") + "\ntb_0=1\n");
    Form opened;
    opened.rowListHeat[0].check = c.before;
    opened.rowListCool[0].check = c.before;
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.rowListHeat[0].check, c.after);
    // The two halves of a heating row exclude each other: a tick enables the temperatures, and a
    // clear row the self-heat text.
    EXPECT_EQ(opened.rowListHeat[0].temperaturesEnabled(), c.after);
    EXPECT_EQ(opened.rowListHeat[0].selfHeatEnabled(), !c.after);
    EXPECT_FALSE(opened.rowListCool[0].check) << "no [Cool]: a row of a new project";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ProjectTick, testing::Values(
    TickCase{"OneTicks",         "check_0=1",  false, true},
    TickCase{"ZeroClears",       "check_0=0",  true,  false},
    TickCase{"OtherIntegerTicks", "check_0=-2", false, true},
    TickCase{"MissingIsClear",   nullptr,      true,  false},
    TickCase{"WordIsClear",      "check_0=x",  true,  false},
    TickCase{"EmptyIsClear",     "check_0=",   true,  false}
), rowprint::byName);
// clang-format on

struct CountCase {
    const char* name;
    const char* products;
    // Used for both [Step3] counts, apparatus and tanks, which share the range 2 to 20.
    const char* apparatus;
    int expectedProducts;  // a count that does not read is a new project's: 1, 2 and 2
    int expectedApparatus;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name << ": products " << rowprint::quoted(c.products) << " -> " << c.expectedProducts
        << ", apparatus and tanks " << rowprint::quoted(c.apparatus) << " -> "
        << c.expectedApparatus;
}

class ProjectCounts : public ProjectFile, public testing::WithParamInterface<CountCase> {};

TEST_P(ProjectCounts, AreClampedIntoTheSpinEditRanges) {
    const CountCase& c = GetParam();
    writeBytes(plant, std::string("[Step1]\nNumbOfProd=") + c.products + "\n[Step3]\nNumbOfApp=" +
                          c.apparatus + "\nNumbOfcapacity=" + c.apparatus + "\n");
    Form opened = filledForm(2, 3, 3, "b");
    project::loadProject(opened, plant);
    // A number out of range goes to the nearer end: 0 products become 1 and 80 become 50, 25
    // apparatus become 20. A text that is no 32-bit integer, such as x, 2,5, an empty one or
    // 2147483648, counts as not stated and gives the new project's count instead, not the upper
    // end.
    EXPECT_EQ(opened.SpinEdit3(), c.expectedProducts);
    EXPECT_EQ(opened.SpinEdit1(), c.expectedApparatus);
    EXPECT_EQ(opened.SpinEdit2(), c.expectedApparatus);
    EXPECT_EQ(opened.StringGrid13.RowCount(), c.expectedProducts + 1);
    EXPECT_EQ(opened.rowListHeat.size(), static_cast<std::size_t>(c.expectedProducts));
    EXPECT_EQ(opened.rowListCool.size(), static_cast<std::size_t>(c.expectedProducts));
    EXPECT_EQ(opened.Apparatus.ColCount(), c.expectedApparatus + 1);
    EXPECT_EQ(opened.Capacity.ColCount(), c.expectedApparatus + 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ProjectCounts, testing::Values(
    CountCase{"Inside",         "4",          "7",   4,  7},
    CountCase{"ZeroProducts",   "0",          "1",   1,  2},
    CountCase{"EightyProducts", "80",         "25", 50, 20},
    CountCase{"Negative",       "-5",         "-1",  1,  2},
    CountCase{"NotANumber",     "x",          "2,5", 1,  2},
    CountCase{"Beyond32Bits",   "2147483648", "",    1,  2}
), rowprint::byName);
// clang-format on

std::string randomBytes(std::size_t size) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// The text as UTF-16 with its byte order mark, as Windows Notepad saves
// "Unicode"; ASCII and Cyrillic only.
std::string utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size();) {
        auto unit = static_cast<unsigned char>(utf8[at]);
        unsigned code = unit;
        // Bytes from C0 up start a two-byte sequence here, which covers Cyrillic; longer sequences
        // are not handled. In hexadecimal, ф is D1 84 in UTF-8: the low five bits of D1, 11,
        // shifted left by six give 440, and the low six bits of 84 add 4, which makes U+0444. That
        // is written as 04 44 big-endian and 44 04 little-endian.
        if (unit >= 0xC0) {
            code = ((unit & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
            at += 2;
        } else {
            at += 1;
        }
        const char high = static_cast<char>(code >> 8);
        const char low = static_cast<char>(code & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// Turns bytes into a file and hands back its path, so a table row can state its content in one
// expression. The name is fixed, so a second call in the same folder overwrites the first file.
std::string written(const TempFolder& folder, const std::string& bytes) {
    const std::string path = folder.file("damaged.ini");
    writeBytes(path, bytes);
    return path;
}

// A file with a single key of the project, among anything else, is a project:
// it opens, and that key is read.
struct OneKeyCase {
    const char* name;
    const char* bytes;
    std::string (*read)(const Form& form);
    const char* expected;
};

void PrintTo(const OneKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectWithOneKey : public ProjectFile, public testing::WithParamInterface<OneKeyCase> {};

TEST_P(ProjectWithOneKey, Opens) {
    Form opened;
    // Keys of [Plan] or of unknown sections do not make a file a project, as the refused cases
    // further down show; a single key of a table, a row or a count does.
    project::loadProject(opened, written(folder, GetParam().bytes));
    EXPECT_EQ(GetParam().read(opened), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ProjectWithOneKey, testing::Values(
    OneKeyCase{"ProductCount",   "[Other]\nName=X\n[Step1]\nNumbOfProd=4\n",
               [](const Form& f) { return std::to_string(f.SpinEdit3()); }, "4"},
    OneKeyCase{"ApparatusCount", "[Plan]\nFund=8000\n[step3]\nnumbofapp=3\n",
               [](const Form& f) { return std::to_string(f.SpinEdit1()); }, "3"},
    OneKeyCase{"ApparatusCell",  "[App]\nName=X\n1_1=2,5\n",
               [](const Form& f) { return f.Apparatus.Cells(1, 1); },       "2,5"},
    OneKeyCase{"HeatingRowKey",  "[Heat]\nName=X\nTB_0=95\n",
               [](const Form& f) { return f.rowListHeat[0].startTemp; },    "95"}
), rowprint::byName);
// clang-format on

// A file that cannot be read is refused with the system's reason, before
// anything in the form changes.
struct UnreadableCase {
    const char* name;
    // Creates the case's file, where it needs one, inside the test's folder and returns the path
    // to open. It is run by the test itself, because the folder does not exist yet when the table
    // is built.
    std::string (*make)(const TempFolder& folder);
    const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.reason);
}

class ProjectUnreadable : public ProjectFile, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(ProjectUnreadable, IsRefusedNamingTheFileAndTheReason) {
    const std::string path = GetParam().make(folder);
    // A filled form gives the comparison at the end something to lose: clearing or resizing before
    // the refusal would change its description.
    Form opened = filledForm(3, 5, 4, "b");
    const std::string before = describe(opened);
    try {
        project::loadProject(opened, path);
        ADD_FAILURE() << "opened " << path;
    } catch (const ReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + path + "\". " + GetParam().reason);
    }
    EXPECT_EQ(describe(opened), before);
}

std::string sparse(const TempFolder& folder, off_t size) {
    const std::string path = folder.file("huge.ini");
    writeBytes(path, "[Step1]\nNumbOfProd=2\n");
    // truncate() extends the file with zero bytes, normally without using disk space, so even the
    // terabyte case is quick. The two lines at the front make it a project, which leaves size as
    // the reason for a refusal.
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ProjectUnreadable, testing::Values(
    UnreadableCase{"Missing",   [](const TempFolder& f) { return f.file("none.ini"); },
                   "No such file or directory"},
    UnreadableCase{"NoFolder",  [](const TempFolder& f) { return f.file("none/plant.ini"); },
                   "No such file or directory"},
    UnreadableCase{"Folder",    [](const TempFolder& f) { return f.path(); },
                   "Is a directory"},
    UnreadableCase{"Fifo",      [](const TempFolder& f) {
                       // Opening a FIFO for reading normally blocks until someone writes, so a
                       // loader that did not look at the file type first would hang here instead
                       // of failing.
                       const std::string path = f.file("fifo.ini");
                       ::mkfifo(path.c_str(), 0600);
                       return path; },
                   "Not a regular file"},
    UnreadableCase{"Device",    [](const TempFolder&) { return std::string("/dev/zero"); },
                   "Not a regular file"},
    UnreadableCase{"Terabyte",  [](const TempFolder& f) { return sparse(f, off_t{1} << 40); },
                   "File too large (a project file holds at most 16 MiB)"},
    UnreadableCase{"JustOverTheLimit", [](const TempFolder& f) {
                       // One byte past the limit; the test that opens a file of exactly the limit
                       // holds the other side of the boundary.
                       return sparse(f, off_t{project::kProjectFileLimit} + 1); },
                   "File too large (a project file holds at most 16 MiB)"},
    UnreadableCase{"Empty",     [](const TempFolder& f) { return written(f, ""); },
                   project::kNotAProjectFile},
    UnreadableCase{"Binary",    [](const TempFolder& f) { return written(f, randomBytes(100000)); },
                   project::kNotAProjectFile},
    UnreadableCase{"TenMegabyteLine", [](const TempFolder& f) {
                       // Ten mebibytes stay below the 16 MiB limit, so the refusal has to come
                       // from the content.
                       return written(f, std::string(10 * 1024 * 1024, 'z')); },
                   project::kNotAProjectFile},
    UnreadableCase{"TenMegabytesOfBrackets", [](const TempFolder& f) {
                       return written(f, std::string(10 * 1024 * 1024, '[')); },
                   project::kNotAProjectFile},
    UnreadableCase{"AnotherProgramsIni", [](const TempFolder& f) {
                       return written(f, "[Desktop Entry]\nName=Kalmeno\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"AppWithAForeignKey", [](const TempFolder& f) {
                       // The section name is one the program uses, but Name is not one of its
                       // keys, and the section alone does not count.
                       return written(f, "[App]\nName=X\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"PlanOnly", [](const TempFolder& f) {
                       // [Plan] keys are known to the program, yet they do not make a project
                       // without at least one count or cell of the project itself.
                       return written(f, "[Plan]\nFund=8000\n1_2=50\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"PlanAndStudyOnly", [](const TempFolder& f) {
                       return written(f, "[Plan]\nFund=8000\n[Study]\nRule=min\nCostA=1\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"OnlySectionNames", [](const TempFolder& f) {
                       return written(f, "[Step1]\n[BatchSize]\n[Heat]\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"OneSectionAmidBinary", [](const TempFolder& f) {
                       return written(f, randomBytes(1000) + "\n[heatcapacity]\n" +
                                             randomBytes(1000)); },
                   project::kNotAProjectFile},
    UnreadableCase{"CellKeysOutsideTheTables", [](const TempFolder& f) {
                       // 1_1 has the form of a cell key but stands in a foreign section, and
                       // Products is not a key of [Step1]; section and key have to match together.
                       return written(f, "[Other]\n1_1=5\n[Step1]\nProducts=2\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"KeysNotAsTheProgramWritesThem", [](const TempFolder& f) {
                       // Near misses of valid keys: a leading zero, column 0, a missing row, a
                       // letter for the row, a missing index and a negative one.
                       return written(f, "[BatchSize]\n01_1=5\n0_1=5\n1_=5\n1_x=5\n"
                                         "[Heat]\ncheck_=1\ntb_-1=5\n"); },
                   project::kNotAProjectFile},
    UnreadableCase{"Utf16WithoutItsMark", [](const TempFolder& f) {
                       // substr(2) drops the two bytes of the byte order mark, leaving ASCII
                       // characters with zero bytes between them.
                       return written(f, utf16("[Step1]\r\nNumbOfProd=2\r\n", false).substr(2)); },
                   project::kNotAProjectFile}
), rowprint::byName);
// clang-format on

// A project re-saved as UTF-16 (Windows Notepad's "Unicode") opens as the
// UTF-8 original does, and a save keeps it a project that opens again.
class ProjectUtf16 : public ProjectFile, public testing::WithParamInterface<bool> {};

TEST_P(ProjectUtf16, OpensAsTheUtf8FileAndSavesBackAsUtf8) {
    // The Cyrillic tag puts characters beyond ASCII into the cells, so both bytes of a UTF-16 unit
    // carry information.
    const Form saved = filledForm(3, 5, 4, "ф");
    project::saveProject(saved, plant);
    const std::string unicode = folder.file("unicode.ini");
    writeBytes(unicode, utf16(readBytes(plant), GetParam()));
    Form opened;
    project::loadProject(opened, unicode);
    EXPECT_EQ(describe(opened), describe(saved));
    // Saving over the UTF-16 file has to decode it first for the merge. The result is UTF-8 behind
    // a UTF-8 mark, which a newly created file does not get.
    project::saveProject(filledForm(2, 2, 2, "д"), unicode);
    EXPECT_TRUE(readBytes(unicode).starts_with("\xEF\xBB\xBF[Step1]\r\nNumbOfProd=2\r\n"));
    Form reopened;
    project::loadProject(reopened, unicode);
    EXPECT_EQ(describe(reopened), describe(filledForm(2, 2, 2, "д")));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ProjectUtf16, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BigEndian" : "LittleEndian";
                         });

// A save never writes what its own open would refuse: cells of 40,000
// characters in every table pass the limit.
TEST_F(ProjectFile, ASaveOverTheSizeLimitIsRefusedAndKeepsTheOldFile) {
    project::saveProject(filledForm(2, 2, 2, "old"), plant);
    const std::string old = readBytes(plant);
    // Each of the 15 product columns has 50 rows, and at least 32 of them get one of the four
    // texts that contain the tag: 15 x 32 x 40,000 is 19,200,000 bytes, above the 16,777,216 of
    // the limit before the other tables are counted.
    const Form huge =
        filledForm(form::kMaxProducts, form::kMaxSeries, form::kMaxSeries, std::string(40000, 'x'));
    try {
        project::saveProject(huge, plant);
        ADD_FAILURE() << "a project over the limit was saved";
    } catch (const SaveError& error) {
        EXPECT_THAT(error.reason(),
                    testing::MatchesRegex("File too large: the project takes [0-9]+ bytes, and a "
                                          "project file holds at most 16 MiB so that it can be "
                                          "opened again"));
    }
    EXPECT_TRUE(readBytes(plant) == old) << "the old file changed";
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

TEST_F(ProjectFile, AFileOfExactlyTheLimitIsRead) {
    const std::string path = sparse(folder, off_t{project::kProjectFileLimit});
    Form opened;
    project::loadProject(opened, path);
    EXPECT_EQ(opened.SpinEdit3(), 2);
}

TEST_F(ProjectFile, AFileWithoutReadPermissionIsRefused) {
    if (runningAsRoot()) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    project::saveProject(filledForm(1, 2, 2, "a"), plant);
    fs::permissions(plant, fs::perms::owner_write);
    Form opened = filledForm(3, 5, 4, "b");
    const std::string before = describe(opened);
    EXPECT_THROW(project::loadProject(opened, plant), ReadError);
    EXPECT_EQ(describe(opened), before);
}

TEST_F(ProjectFile, SaveIntoAFreshNameCreatesTheFile) {
    const std::string fresh = folder.file("new plant.ini");
    project::saveProject(filledForm(2, 2, 2, "a"), fresh);
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_THAT(folder.names(), testing::ElementsAre("new plant.ini"));
}

TEST_F(ProjectFile, NewFileGetsThePermissionsTheUmaskAllows) {
    // 027 takes write from the group and everything from others: 0666 becomes 0640, the mode
    // expected below. The mask belongs to the whole process, so it is put back straight after the
    // save.
    const mode_t old = ::umask(027);
    project::saveProject(Form(), plant);
    ::umask(old);
    EXPECT_EQ(fs::status(plant).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProjectFile, SaveKeepsThePermissionsAndLeavesNoTemporaryFile) {
    project::saveProject(Form(), plant);
    fs::permissions(plant, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    // The rewritten file must have the mode it had before, even where the contents reach it
    // through a new file.
    project::saveProject(filledForm(2, 2, 2, "a"), plant);
    EXPECT_EQ(fs::status(plant).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

TEST_F(ProjectFile, SaveThroughASymbolicLinkKeepsTheLink) {
    project::saveProject(Form(), plant);
    const std::string link = folder.file("link.ini");
    fs::create_symlink(plant, link);
    const Form form = filledForm(2, 2, 2, "a");
    // A save that renamed a new file onto the given path would replace the link itself, leaving
    // plant.ini with its old content; the link has to be followed first.
    project::saveProject(form, link);
    EXPECT_TRUE(fs::is_symlink(link));
    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(describe(opened), describe(form));
}

// A refused save names the file and leaves whatever was there as it was.
void expectRefused(const std::string& path, const std::string& reason) {
    try {
        project::saveProject(filledForm(2, 2, 2, "new"), path);
        ADD_FAILURE() << "the save into " << path << " was not refused";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + path + "\". " + reason);
    }
}

TEST_F(ProjectFile, RefusesAFolderThatIsARegularFile) {
    const std::string notAFolder = folder.file("notes.txt");
    writeBytes(notAFolder, "not a folder");
    expectRefused(notAFolder + "/plant.ini", "Not a directory");
    EXPECT_EQ(readBytes(notAFolder), "not a folder");
}

TEST_F(ProjectFile, RefusesATargetThatIsAFolder) {
    fs::create_directory(plant);
    expectRefused(plant, "Is a directory");
    EXPECT_TRUE(fs::is_directory(plant));
}

// The inode number identifies the file itself rather than its name: it stays the same when content
// is written in place and changes when another file is renamed over the path. The path must exist.
ino_t inodeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

class ProjectFilePermissions : public ProjectFile {
protected:
    void SetUp() override {
        // A skip in SetUp() ends it at once and keeps the test body from running, so old and plant
        // are not needed in that case.
        if (runningAsRoot()) {
            GTEST_SKIP() << "permission bits do not stop root";
        }
        project::saveProject(filledForm(3, 5, 4, "old"), plant);
        old = readBytes(plant);
    }
    std::string old;
};

TEST_F(ProjectFilePermissions, RefusesAReadOnlyFileAndKeepsItByteForByte) {
    // The folder is still writable, and replacing a file by rename needs no write permission on
    // the file itself. The refusal therefore depends on the save checking the file's own mode.
    fs::permissions(plant, fs::perms::owner_read);
    expectRefused(plant, "Permission denied");
    EXPECT_EQ(readBytes(plant), old);
}

// A folder that lets no file be made leaves writing in place: the user's own
// file there is saved, with no copy beside it.
TEST_F(ProjectFilePermissions, AReadOnlyFolderSavesTheOwnFileInPlace) {
    // Without write permission on the folder no temporary file can be created or renamed in it;
    // read and execute still let the file be found and opened.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ino_t before = inodeOf(plant);
    project::saveProject(filledForm(2, 5, 4, "new"), plant);
    // Restored before the checks, so that the folder can be cleaned up even if one of the steps
    // below throws.
    fs::permissions(folder.path(), fs::perms::owner_all);
    // The same inode shows that the existing file was overwritten and not replaced.
    EXPECT_EQ(inodeOf(plant), before);
    Form opened;
    project::loadProject(opened, plant);
    EXPECT_EQ(opened.SpinEdit3(), 2);
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

TEST_F(ProjectFilePermissions, RefusesAReadOnlyFileInAReadOnlyFolderAndKeepsItByteForByte) {
    fs::permissions(plant, fs::perms::owner_read);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Neither way of saving is open: the folder takes no new file, and the file takes no new
    // content.
    expectRefused(plant, "Permission denied");
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(readBytes(plant), old);
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

TEST_F(ProjectFilePermissions, RefusesAFileItCannotReadRatherThanDropItsKeys) {
    // A save reads the old file first to keep the keys that are not its own. If it treated an
    // unreadable file as empty, those keys would be lost.
    fs::permissions(plant, fs::perms::owner_write);
    expectRefused(plant, "Permission denied");
    fs::permissions(plant, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(plant), old);
}

struct SuffixCase {
    const char* name;
    const char* expected;
};

void PrintTo(const SuffixCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.name) << " -> " << rowprint::quoted(c.expected);
}

class IniSuffix : public testing::TestWithParam<SuffixCase> {};

TEST_P(IniSuffix, IsAppendedOnlyWhenMissing) {
    // The suffix is looked for at the very end and in any case, and the name is kept as typed. It
    // needs its dot, so plantini becomes plantini.ini, and .ini on a folder within the path does
    // not count.
    EXPECT_EQ(project::withIniSuffix(GetParam().name), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, IniSuffix, testing::Values(
    SuffixCase{"plant",              "plant.ini"},
    SuffixCase{"plant.ini",          "plant.ini"},
    SuffixCase{"PLANT.INI",          "PLANT.INI"},
    SuffixCase{"plant.Ini",          "plant.Ini"},
    SuffixCase{"plant.ini.bak",      "plant.ini.bak.ini"},
    SuffixCase{"plant.in",           "plant.in.ini"},
    SuffixCase{"plantini",           "plantini.ini"},
    SuffixCase{"/home/a/set.ini/p",  "/home/a/set.ini/p.ini"},
    SuffixCase{"/home/a/Завод",      "/home/a/Завод.ini"}
));
// clang-format on

}  // namespace
