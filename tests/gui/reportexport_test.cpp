/*
 * Checks that a report held in the pane can be saved, printed and read back without loss. The
 * fixture fills a pane with a fixed report and gives it scripted dialogs, so a test sets the
 * dialog answers first, then runs the save or print command, then looks at the temporary folder
 * and the recorded errors. Saved RTF is parsed back into report entries and compared with the
 * pane's own. Other formats are judged by their first bytes, by the writers' output, through
 * LibreOffice or against what the command-line program prints. Further tests tie file filters and
 * suffixes to formats and check the state of the menu commands.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/reportactions.h"
#include "app/reportexport.h"
#include "app/richedit.h"
#include "calc/records.h"
#include "form/form.h"
#include "project/projectfile.h"
#include "report/writers.h"
#include "reportdoc/reportformats.h"
#include "results/calculation.h"
#include "tests/rowprint.h"

namespace {

// Answers every dialog at once, as the test sets it up, and notes the boxes.
class ScriptedDialogs : public Dialogs {
public:
    void message(QWidget*, const QString& text) override { messages << text; }
    // Errors are kept apart from messages, so a test can assert that a save went through by
    // finding this list empty, and can print its text when it did not.
    void error(QWidget*, const QString& text) override { errors << text; }
    void about(QWidget*, const QString&, const QString&) override {}
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    bool askReplace(QWidget*, const QString& path) override {
        replaceAsked << path;
        return replaceAnswer;
    }
    // Leaving fileToPick empty, as it is by default, plays a user who cancels. The call is counted
    // and the filter list kept in either case, so a test can examine what was offered without
    // saving a file.
    QString saveFileName(QWidget*, const QString& filter, QString* selectedFilter,
                         const QString&) override {
        ++saveAsked;
        offeredFilter = filter;
        if (selectedFilter != nullptr) {
            *selectedFilter = filterToPick;
        }
        return fileToPick;
    }
    bool choosePrinter(QWidget*, QPrinter* printer) override {
        // An empty printFile means the user cancelled. Otherwise the printer is turned into a PDF
        // writer, so printing leaves a file the test can open and needs no real device.
        if (printFile.isEmpty()) {
            return false;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFile);
        return true;
    }
    UnsavedChoice askSaveChanges(QWidget*) override { return UnsavedChoice::Cancel; }

    QString fileToPick;
    QString filterToPick;
    QString printFile;
    QString offeredFilter;
    int saveAsked = 0;
    QStringList messages;
    QStringList errors;
    QStringList replaceAsked;
    bool replaceAnswer = true;
};

// Reads back the RTF that export writes: paragraphs with the colour of their
// first character, and tables row by row from \cell and \row.
class RtfReader {
public:
    // Parsing is finished when the constructor returns. The text is copied into rtf_ first, so
    // passing a temporary string is fine.
    explicit RtfReader(const std::string& rtf) : rtf_(rtf) { parse(); }
    const std::vector<report::Entry>& entries() const { return entries_; }

private:
    // Formatting state of one RTF group. It is copied when a group opens and dropped when it
    // closes, so a colour or a skip set inside braces ends with them.
    struct State {
        bool skip = false;
        bool colorTable = false;
        int color = 0;
    };

    void parse() {
        // The bottom state belongs to no group. It keeps stack.back() valid before the first brace
        // and after the last one, as long as the braces balance.
        std::vector<State> stack = {State{}};
        for (std::size_t at = 0; at < rtf_.size();) {
            const char c = rtf_[at];
            if (c == '{') {
                stack.push_back(stack.back());
                ++at;
            } else if (c == '}') {
                stack.pop_back();
                ++at;
            } else if (c == '\\') {
                at = controlWord(at + 1, stack.back());
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks in RTF only wrap the source and are no text; a paragraph ends at
                // \par.
                ++at;
            } else {
                text(QString(QChar(c)), stack.back());
                ++at;
            }
        }
        // A table is stored when the next \par arrives. One that ends the document has no such
        // paragraph after it and must be stored here.
        endTable();
    }

    // Handles what follows a backslash, with at on the first character after it, and returns where
    // parsing goes on. A letter starts a control word; an asterisk marks a group to ignore; other
    // symbols are taken as literal text, which is how escaped braces and backslashes come back.
    std::size_t controlWord(std::size_t at, State& state) {
        if (!std::isalpha(static_cast<unsigned char>(rtf_[at]))) {
            if (rtf_[at] == '*') {
                state.skip = true;
            } else {
                text(QString(QChar(rtf_[at])), state);
            }
            return at + 1;
        }
        std::size_t end = at;
        // The scan needs no length check: indexing a const string at its size gives a null
        // character, which is neither a letter nor a digit. The cast keeps bytes above 127 from
        // reaching isalpha as negative values.
        while (std::isalpha(static_cast<unsigned char>(rtf_[end]))) {
            ++end;
        }
        const std::string word = rtf_.substr(at, end - at);
        std::size_t digits = end;
        if (rtf_[digits] == '-') {
            ++digits;
        }
        while (std::isdigit(static_cast<unsigned char>(rtf_[digits]))) {
            ++digits;
        }
        const int number = digits > end ? std::stoi(rtf_.substr(end, digits - end)) : 0;
        // One space after a control word is its delimiter and not text. A second space is kept, so
        // a cell such as " -" comes back with its leading blank.
        end = rtf_[digits] == ' ' ? digits + 1 : digits;
        return apply(word, number, end, state);
    }

    // Acts on one control word and returns the position to go on from. Words not named here change
    // nothing, so their formatting is ignored while the text around them is still read.
    std::size_t apply(const std::string& word, int number, std::size_t end, State& state) {
        if (word == "fonttbl" || word == "info" || word == "stylesheet") {
            state.skip = true;
        } else if (word == "colortbl") {
            // Both flags are needed: skip drops the table's text, while colorTable lets text()
            // still see the semicolons that end each colour.
            state.colorTable = true;
            state.skip = true;
        } else if (state.colorTable) {
            colorPart(word, number);
        } else if (word == "cf") {
            state.color = number;
        } else if (word == "u") {
            text(QString(QChar(static_cast<char16_t>(number))), state);
            return end + 1;  // the fallback character
        } else if (word == "par") {
            // The table has to be stored before the paragraph, because its rows came first and
            // have only been waiting in rows_.
            endTable();
            endParagraph(state);
        } else if (word == "cell") {
            // The text gathered since the last cell or paragraph is this cell's content. Clearing
            // it keeps it out of the next cell, and an empty cell still adds an empty string, so
            // columns stay aligned.
            cells_.push_back(paragraph_.toStdString());
            paragraph_.clear();
        } else if (word == "row") {
            rows_.push_back(std::exchange(cells_, {}));
        }
        return end;
    }

    void colorPart(const std::string& word, int number) {
        // Red sits in the lowest byte, green in the next and blue above it. The parts 0, 128 and
        // 255 therefore build 0xFF8000. The shift of -1 marks a word that is no colour part.
        const int shift = word == "red" ? 0 : word == "green" ? 8 : word == "blue" ? 16 : -1;
        if (shift >= 0) {
            pending_ |= static_cast<report::Color>(number) << shift;
        }
    }

    void text(const QString& piece, const State& state) {
        // This test must come before the skip test, since the colour table is skipped too. Each
        // semicolon closes one colour; a leading one with no parts before it stores 0 at index 0,
        // which keeps the \cf numbers in step with the vector.
        if (state.colorTable && piece == ";") {
            colors_.push_back(pending_);
            pending_ = 0;
            return;
        }
        if (state.skip) {
            return;
        }
        if (paragraph_.isEmpty()) {
            paragraphColor_ = state.color;
        }
        paragraph_ += piece;
    }

    void endParagraph(const State& state) {
        report::Entry entry;
        entry.text = paragraph_.toStdString();
        // An empty paragraph has no first character to take a colour from, so the colour in force
        // at \par is used. That lets empty red lines compare correctly. An index beyond the colour
        // table falls back to 0.
        const int index = paragraph_.isEmpty() ? state.color : paragraphColor_;
        entry.color = index < static_cast<int>(colors_.size()) ? colors_[index] : 0;
        entries_.push_back(entry);
        paragraph_.clear();
    }

    void endTable() {
        if (rows_.empty()) {
            return;
        }
        report::Entry entry;
        entry.kind = report::Entry::Kind::Table;
        // Exchanging leaves rows_ empty, so the next \par does not store the same table again.
        entry.table = std::exchange(rows_, {});
        entries_.push_back(entry);
    }

    const std::string rtf_;
    std::vector<report::Color> colors_;  // index 0 is the automatic colour
    report::Color pending_ = 0;
    QString paragraph_;
    int paragraphColor_ = 0;
    std::vector<std::string> cells_;
    report::Table rows_;
    std::vector<report::Entry> entries_;
};

// Returns an empty string if the file cannot be opened. A missing file therefore fails the later
// comparison with expected content instead of stopping the test here.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

const report::Table kGrid = {{"", "Продукт 1", "Продукт 2"}, {"Размер партии", "100", " -"}};

// The pane with its save and print commands, put together as the window
// puts them.
class ExportingPane : public RichEdit {
public:
    // Has to run before saveReport() or printReport(), which use the pointer without a check. The
    // dialogs are passed by reference and must outlive the commands.
    void setDialogs(Dialogs* dialogs) { actions_ = new ReportActions(*this, *dialogs); }
    void saveReport() { actions_->saveReport(); }
    void printReport() { actions_->printReport(); }

private:
    ReportActions* actions_ = nullptr;
};

class ReportExport : public ::testing::Test {
protected:
    // Builds seven entries: table at index 3, red line at index 5, and last a line whose braces
    // and backslash must be escaped in RTF. The empty lines beside the table show whether a format
    // loses or adds paragraphs there.
    ReportExport() {
        pane.setDialogs(&dialogs);
        pane.AddColoredLine("Исходные данные:", report::clBlack);
        pane.AddColoredLine("", report::clBlack);
        pane.AddColoredLine("Таблица размеров партий продуктов [кг]:", report::clBlack);
        pane.insertTable(kGrid);
        pane.AddColoredLine("", report::clBlack);
        pane.AddColoredLine("Решение было не найдено", report::clRed);
        pane.AddColoredLine("{braces} and \\backslash", report::clBlack);
    }

    QString pathOf(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    // Declared before the pane so that it is destroyed after it; the pane's commands refer to
    // these dialogs.
    ScriptedDialogs dialogs;
    ExportingPane pane;
};

TEST_F(ReportExport, RtfReadsBackWithTextColoursAndTables) {
    dialogs.fileToPick = pathOf("report.rtf");
    pane.saveReport();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    const RtfReader reader(readFile(pathOf("report.rtf")));
    // Comparing JSON lines covers text, colours and cells at once and gives a readable difference.
    // The checks below pin a few entries directly, so two equally wrong lists would not pass.
    EXPECT_EQ(report::toJsonl(reader.entries()), report::toJsonl(pane.entries()));
    ASSERT_EQ(reader.entries().size(), 7u);
    EXPECT_EQ(reader.entries()[3].table, kGrid);
    EXPECT_EQ(reader.entries()[5].color, report::clRed);
}

TEST_F(ReportExport, RtfFollowsTheUsersEdits) {
    QTextCursor cursor = pane.textCursor();
    cursor.movePosition(QTextCursor::End);
    // The line feed starts a new paragraph in the document. The edit bypasses the report calls, so
    // finding it in the file shows that saving reads the current document and not a record of what
    // was reported.
    cursor.insertText("\nadded by hand");
    dialogs.fileToPick = pathOf("report.rtf");
    pane.saveReport();
    const RtfReader reader(readFile(pathOf("report.rtf")));
    ASSERT_FALSE(reader.entries().empty());
    EXPECT_EQ(reader.entries().back().text, "added by hand");
}

// The RTF and the ODT open in a word processor with their table (bordered)
// and their red line. Runs where LibreOffice is installed.
class WordProcessorTest : public ReportExport, public ::testing::WithParamInterface<const char*> {};

TEST_P(WordProcessorTest, LibreOfficeReadsTheTableWithBordersAndTheRedLine) {
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const QString suffix = QString::fromLatin1(GetParam());
    dialogs.fileToPick = pathOf("report." + suffix);
    pane.saveReport();
    QProcess convert;
    // The profile directory lies in the temporary folder, so the run neither touches the user's
    // own LibreOffice settings nor collides with an instance already open. Converting to HTML
    // turns borders and colours into text that can be searched.
    convert.start(
        office, {"--headless", "-env:UserInstallation=file://" + pathOf("profile"), "--convert-to",
                 "html", "--outdir", folder.path(), pathOf("report." + suffix)});
    // Up to three minutes are allowed, since a first start has to create the new profile; the
    // default wait is 30 seconds.
    ASSERT_TRUE(convert.waitForFinished(180000));
    const std::string html = readFile(pathOf("report.html"));
    std::size_t tables = 0;
    for (std::size_t at = html.find("<table"); at != std::string::npos;
         at = html.find("<table", at + 1)) {
        ++tables;
    }
    EXPECT_EQ(tables, 1u);
    EXPECT_NE(html.find("border: 1px solid #000000"), std::string::npos);
    EXPECT_NE(html.find("color=\"#ff0000\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formats, WordProcessorTest, ::testing::Values("rtf", "odt"),
                         [](const auto& info) { return std::string(info.param); });

// One save: what the user typed and picked, and the single file that must result. The filter index
// counts from 0 in the order of the offered list: RTF, ODT, PDF, HTML, text.
struct SaveCase {
    const char* name;
    const char* picked;  // file name typed in the dialog
    int filter;          // index of the filter chosen in the dialog
    const char* written;
    const char* startsWith;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe the
// parameter, in place of a dump of raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.picked) << " with filter " << c.filter << " writes "
        << rowprint::quoted(c.written) << " beginning " << rowprint::quoted(c.startsWith);
}

class ReportSaveAs : public ReportExport, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ReportSaveAs, WritesTheFormatOfTheSuffixOrTheFilter) {
    const SaveCase& c = GetParam();
    dialogs.fileToPick = pathOf(c.picked);
    dialogs.filterToPick = reportexport::fileFilter().split(";;").at(c.filter);
    pane.saveReport();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // The whole folder listing is compared, so a stray second file, such as one under the name
    // without its suffix, fails the test as well.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{c.written});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // missing or empty file gives npos and fails.
    EXPECT_EQ(readFile(pathOf(c.written)).rfind(c.startsWith, 0), 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, ReportSaveAs, ::testing::Values(
    SaveCase{"RtfByFilter",         "report",      0, "report.rtf",     "{\\rtf1"},
    SaveCase{"OdtByFilter",         "report",      1, "report.odt",     "PK"},
    SaveCase{"PdfByFilter",         "report",      2, "report.pdf",     "%PDF"},
    SaveCase{"SuffixWinsOverFilter", "report.pdf", 0, "report.pdf",     "%PDF"},
    SaveCase{"SuffixInCapitals",    "REPORT.ODT",  0, "REPORT.ODT",     "PK"},
    SaveCase{"HtmlByFilter",        "report",      3, "report.html",    "<!DOCTYPE html>"},
    SaveCase{"TextByFilter",        "report",      4, "report.txt",     "Исходные данные:"},
    SaveCase{"HtmlSuffix",          "report.HTML", 0, "report.HTML",    "<!DOCTYPE html>"},
    SaveCase{"TextSuffix",          "report.txt",  2, "report.txt",     "Исходные данные:"},
    SaveCase{"JsonlIsNotOffered",   "report.jsonl", 4, "report.jsonl.txt", "Исходные данные:"},
    SaveCase{"OtherSuffixIsKept",   "report.doc",  0, "report.doc.rtf", "{\\rtf1"}),
    rowprint::byName);
// clang-format on

TEST_F(ReportExport, DialogOffersRtfOdtPdfHtmlAndText) {
    // No file name is set, so the dialog counts as cancelled, but the filter list has been
    // recorded by then.
    pane.saveReport();
    EXPECT_EQ(dialogs.saveAsked, 1);
    const QStringList filters = dialogs.offeredFilter.split(";;");
    ASSERT_EQ(filters.size(), 5);
    EXPECT_TRUE(filters.at(0).contains("*.rtf"));
    EXPECT_TRUE(filters.at(1).contains("*.odt"));
    EXPECT_TRUE(filters.at(2).contains("*.pdf"));
    EXPECT_EQ(filters.at(3), QString::fromUtf8("Документ HTML (*.html)"));
    EXPECT_EQ(filters.at(4), QString::fromUtf8("Текст (*.txt)"));
}

// The pane's report saved as HTML and text holds what the writers of the
// command line make of the same entries (text as for a file, without colours).
struct ContentCase {
    const char* name;
    const char* picked;
    // A plain function pointer, so the lambdas in the table below must not capture. It computes
    // the expected bytes from the entries the pane holds at the time of the test.
    std::string (*expected)(const std::vector<report::Entry>& entries);
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.picked);
}

class ReportSavedContent : public ReportExport,
                           public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ReportSavedContent, IsTheWritersOutputForTheEntries) {
    dialogs.fileToPick = pathOf(GetParam().picked);
    pane.saveReport();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(readFile(pathOf(GetParam().picked)), GetParam().expected(pane.entries()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, ReportSavedContent, ::testing::Values(
    ContentCase{"Html", "report.html", [](const std::vector<report::Entry>& e) { return report::toHtml(e); }},
    ContentCase{"Text", "report.txt",  [](const std::vector<report::Entry>& e) { return report::toText(e, false); }},
    ContentCase{"Rtf",  "report.rtf",  [](const std::vector<report::Entry>& e) { return report::toRtf(e); }}),
    rowprint::byName);
// clang-format on

// A calculated project saved from the window as HTML or text gives the
// bytes kalmeno-calc prints with that --format.
class ReportLikeCommandLine : public ::testing::TestWithParam<const char*> {};

TEST_P(ReportLikeCommandLine, SavedReportEqualsKalmenoCalcOutput) {
    const QString project = QString::fromUtf8(KALMENO_SOURCE_DIR) + "/examples/demo.ini";
    // The comma has to match in the form, the calculation and the program's --decimal-separator
    // argument; otherwise the numbers would differ for reasons unrelated to saving.
    form::Form form(',');
    project::loadProject(form, project.toStdString());
    report::MemoryReport memory;
    calc::CalcState state;
    const results::Calculation done = results::calculateCommand(form, state, memory, ',');
    ASSERT_FALSE(done.endedEarly());

    const reportdoc::ReportFormat* format = reportdoc::reportFormatNamed(GetParam());
    ASSERT_NE(format, nullptr);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("report");
    // The path has no suffix yet, so the filter alone decides the format. Indexes 3 and 4 are the
    // HTML and text filters. The parameter is a C string, hence the std::string for comparing
    // characters and not pointers.
    const reportexport::Format chosen = reportexport::formatFor(
        path, reportexport::fileFilter().split(";;").at(GetParam() == std::string("html") ? 3 : 4));
    EXPECT_EQ(chosen.name, format->name);
    const QString saved = reportexport::withSuffix(path, chosen);
    // writeReport returns its error text, so an empty result means the file was written.
    ASSERT_TRUE(reportexport::writeReport(memory.entries(), saved, chosen).isEmpty());

    QProcess calc;
    calc.start(KALMENO_CALC_BINARY, {project, "--decimal-separator", ",", "--format", GetParam()});
    ASSERT_TRUE(calc.waitForFinished(120000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(saved), calc.readAllStandardOutput().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportLikeCommandLine, ::testing::Values("html", "text"),
                         [](const auto& info) { return std::string(info.param); });

// Every format the dialog offers is found by its suffix, in any case, and
// by its filter; a format the window does not offer never is.
TEST(ReportFormats, EachOfferedFormatIsChosenBySuffixAndByFilter) {
    const QStringList filters = reportexport::fileFilter().split(";;");
    int offered = 0;
    for (const reportdoc::ReportFormat& format : reportdoc::reportFormats()) {
        const QString suffix = QString::fromUtf8(format.suffix.data(), format.suffix.size());
        const QString byName = "report." + suffix.toUpper();
        // Compares addresses: the lookup must return the very element of the table, not an equal
        // copy.
        EXPECT_EQ(reportdoc::reportFormatNamed(format.name), &format);
        if (format.filter.empty()) {
            // A format without a filter is not offered, so its suffix must not count and the
            // filter has to decide. The ODT filter is used because RTF is also the fallback for an
            // empty filter and would prove less.
            EXPECT_EQ(reportexport::formatFor(byName, filters.at(1)).name, "odt") << format.name;
            continue;
        }
        const QString filter = QString::fromUtf8(format.filter.data(), format.filter.size());
        // Filters must appear in the order of the format table. The index offered moves on only
        // for formats that have one, so the formats left out do not shift the comparison.
        EXPECT_EQ(filters.at(offered), filter);
        EXPECT_TRUE(filter.endsWith("(*." + suffix + ")")) << format.name;
        // The RTF filter is passed for each format, so for the others the suffix has to win over
        // it.
        EXPECT_EQ(reportexport::formatFor(byName, filters.at(0)).name, format.name);
        EXPECT_EQ(reportexport::formatFor("report", filter).name, format.name);
        EXPECT_EQ(reportexport::withSuffix("report", format), "report." + suffix);
        // A suffix typed in capitals counts as present and is neither doubled nor rewritten in
        // lower case.
        EXPECT_EQ(reportexport::withSuffix(byName, format), byName);
        ++offered;
    }
    EXPECT_EQ(offered, filters.size());
    EXPECT_EQ(reportexport::formatFor("report", QString()).name, "rtf");
}

TEST_F(ReportExport, CancelledSaveWritesNothing) {
    pane.saveReport();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ReportExport, RefusedSaveShowsOneErrorNamingTheFile) {
    // The folder "missing" is never created, so the file cannot be opened for writing. That
    // provokes the failure without changing permissions.
    const QString path = pathOf("missing/report.rtf");
    dialogs.fileToPick = path;
    pane.saveReport();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportExport, SaveLeavesTheReportAsItWas) {
    const std::string before = report::toJsonl(pane.entries());
    dialogs.fileToPick = pathOf("report.odt");
    pane.saveReport();
    // Guards against an export that alters the live document while preparing the output.
    EXPECT_EQ(report::toJsonl(pane.entries()), before);
}

TEST_F(ReportExport, PrintPaintsThePagesOnThePrinterChosen) {
    dialogs.printFile = pathOf("printed.pdf");
    pane.printReport();
    EXPECT_EQ(readFile(pathOf("printed.pdf")).rfind("%PDF", 0), 0u);
}

TEST_F(ReportExport, CancelledPrintPrintsNothing) {
    pane.printReport();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportExport, ContextMenuOffersEditingThenSaveAndPrint) {
    // The caller owns the menu, so it is held in a unique_ptr.
    const std::unique_ptr<QMenu> menu(pane.createReportMenu());
    QStringList texts;
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
            names << action->objectName();
        }
    }
    EXPECT_TRUE(names.contains("edit-copy"));
    EXPECT_TRUE(names.contains("select-all"));
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), QString::fromUtf8("Сохранить отчет…"));
    EXPECT_EQ(texts.last(), QString::fromUtf8("Печать…"));
    dialogs.fileToPick = pathOf("from-menu.rtf");
    // This index counts separators, unlike the texts list above. It hits the save command only
    // while no separator stands between save and print or after them.
    menu->actions().at(menu->actions().size() - 2)->trigger();
    EXPECT_TRUE(QFile::exists(pathOf("from-menu.rtf")));
}

TEST(ReportExportWithoutDialogs, SaveAndPrintAreDisabled) {
    // A plain pane with no ReportActions attached. The two commands must still be in the menu, at
    // its end, but disabled, since nothing could carry them out.
    RichEdit pane;
    const std::unique_ptr<QMenu> menu(pane.createReportMenu());
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_FALSE(actions.at(actions.size() - 2)->isEnabled());
    EXPECT_FALSE(actions.last()->isEnabled());
}

}  // namespace
