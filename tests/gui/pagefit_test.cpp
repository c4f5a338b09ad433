/*
 * Exports a calculated report as PDF, from the window or from the command-line program, and reads
 * it back with pdftotext to check that its words are there and inside their pages. The expected
 * words come from the window's report pane for both routes, so the window calculates even when the
 * command line writes the file. Words are compared by how often they occur, not by where they
 * stand. Further tests compare the laid-out text of the two exports and check the ODT output.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/richedit.h"
#include "report/memoryreport.h"
#include "tests/gui/windowfixture.h"

namespace {

// The page is an index from 0 into PdfText::pages; the box is in the same units as the page sizes.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    std::vector<QSizeF> pages;
    std::vector<PdfWord> words;
};

// The ampersand goes last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" first
// would turn it into "<".
QString unescaped(QString text) {
    return text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&amp;", "&");
}

// Every word of the PDF with its box, as pdftotext -bbox reads it.
PdfText readPdf(const QString& pdf, const QString& html) {
    QProcess tool;
    tool.start("pdftotext", {"-bbox", pdf, html});
    // EXPECT, because ASSERT cannot be used in a function that returns a value. A tool that does
    // not start also gives false here; with no output there are no pages, and the caller's check
    // on pages ends the test.
    EXPECT_TRUE(tool.waitForFinished(120000)) << "pdftotext (poppler-utils) must be installed";
    QFile file(html);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    PdfText result;
    // Groups 1 and 2 belong to a page, 3 to 7 to a word, so an empty group 1 means a word was
    // matched.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            result.pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
            continue;
        }
        // Matches come in file order, so a word belongs to the page tag read last: after the
        // second page tag the size is 2 and the index 1.
        result.words.push_back({static_cast<int>(result.pages.size()) - 1,
                                match.captured(3).toDouble(), match.captured(4).toDouble(),
                                match.captured(5).toDouble(), match.captured(6).toDouble(),
                                unescaped(match.captured(7))});
    }
    return result;
}

std::map<QString, int> wordCounts(const std::vector<PdfWord>& words) {
    std::map<QString, int> counts;
    for (const PdfWord& word : words) {
        ++counts[word.text];
    }
    return counts;
}

// Adds to the counts already there. Runs of spaces give no empty words.
void countWords(const std::string& text, std::map<QString, int>& counts) {
    for (const QString& word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts)) {
        ++counts[word];
    }
}

// Each word of the table's last column, as often as the column holds it.
std::map<QString, int> lastColumnWords(const std::vector<report::Entry>& entries) {
    std::map<QString, int> counts;
    for (const report::Entry& entry : entries) {
        for (const std::vector<std::string>& row : entry.table) {
            // back() on an empty row would be undefined.
            if (!row.empty()) {
                countWords(row.back(), counts);
            }
        }
    }
    return counts;
}

std::map<QString, int> allWords(const std::vector<report::Entry>& entries) {
    std::map<QString, int> counts;
    for (const report::Entry& entry : entries) {
        countWords(entry.text, counts);
        for (const std::vector<std::string>& row : entry.table) {
            for (const std::string& cell : row) {
                countWords(cell, counts);
            }
        }
    }
    return counts;
}

struct FitCase {
    const char* name;
    const char* example;
    bool commandLine;
};

// Lets GoogleTest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const FitCase& fit) {
    return out << fit.name;
}

class ReportPdf : public WindowFolderTest, public ::testing::WithParamInterface<FitCase> {
protected:
    QString examplePath() const {
        return QStringLiteral(KALMENO_SOURCE_DIR "/examples/") + GetParam().example;
    }

    // Must run before makePdf, since the window route exports the report this leaves in the
    // window.
    std::vector<report::Entry> calculate() {
        window->openProject(examplePath());
        window->РасчитатьClick();
        return find<RichEdit>("RichEdit1")->entries();
    }

    void exportFromWindow(const QString& path) {
        // The fake dialog answers with this name, so it is set before the save asks for one.
        dialogs.saveName = path;
        reportActions()->saveReport();
        ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
    }

    void exportFromCommandLine(const QString& path, const char* format) {
        QProcess calc;
        // Standard output goes straight to the file, which has to be set before the start. The
        // separator is given outright because "4,9" and "4.9" would count as different words.
        calc.setStandardOutputFile(path);
        calc.start(KALMENO_CALC_BINARY,
                   {examplePath(), "--decimal-separator", ",", "--format", format});
        ASSERT_TRUE(calc.waitForFinished(120000));
        ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    }

    QString makePdf() {
        const QString path = pathIn("report.pdf");
        if (GetParam().commandLine) {
            exportFromCommandLine(path, "pdf");
        } else {
            exportFromWindow(path);
        }
        return path;
    }
};

TEST_P(ReportPdf, KeepsEveryColumnAndEveryWordOnItsPage) {
    const std::vector<report::Entry> entries = calculate();
    const PdfText pdf = readPdf(makePdf(), pathIn("words.html"));
    ASSERT_FALSE(pdf.pages.empty());
    const std::map<QString, int> printed = wordCounts(pdf.words);
    for (const auto& [word, count] : lastColumnWords(entries)) {
        const auto found = printed.find(word);
        // At least as often, not exactly: 3 expected and 2 printed fails, 4 passes. A word broken
        // in two by the layout counts as missing.
        EXPECT_GE(found == printed.end() ? 0 : found->second, count)
            << "last column word " << word.toStdString();
    }
    for (const auto& [word, count] : allWords(entries)) {
        const auto found = printed.find(word);
        EXPECT_GE(found == printed.end() ? 0 : found->second, count) << word.toStdString();
    }
    // Counting alone would accept a word that hangs partly over the edge; its box shows it.
    for (const PdfWord& word : pdf.words) {
        const QSizeF page = pdf.pages.at(static_cast<std::size_t>(word.page));
        EXPECT_TRUE(word.xMin >= 0 && word.yMin >= 0 && word.xMax <= page.width() &&
                    word.yMax <= page.height())
            << word.text.toStdString() << " at " << word.xMin << "," << word.yMin << " on page "
            << word.page + 1;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, ReportPdf, ::testing::Values(
    FitCase{"DemoFromWindow",         "demo.ini",    false},
    FitCase{"DemoFromCommandLine",    "demo.ini",    true},
    FitCase{"LargestFromWindow",      "largest.ini", false},
    FitCase{"LargestFromCommandLine", "largest.ini", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class ReportExportPaths : public WindowFolderTest {
protected:
    QString demo() const { return QStringLiteral(KALMENO_SOURCE_DIR "/examples/demo.ini"); }

    QByteArray run(const QStringList& args) {
        QProcess calc;
        calc.start(KALMENO_CALC_BINARY, args);
        EXPECT_TRUE(calc.waitForFinished(120000));
        EXPECT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
        return calc.readAllStandardOutput();
    }

    static QString plainText(const QString& pdf) {
        QProcess tool;
        // The layout option keeps columns apart with spaces, so a shifted column changes the text;
        // "-" sends it to standard output.
        tool.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(tool.waitForFinished(120000));
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};

TEST_F(ReportExportPaths, CommandLinePdfIsTheWindowsExport) {
    window->openProject(demo());
    window->РасчитатьClick();
    dialogs.saveName = pathIn("window.pdf");
    reportActions()->saveReport();
    QFile cli(pathIn("cli.pdf"));
    ASSERT_TRUE(cli.open(QIODevice::WriteOnly));
    cli.write(run({demo(), "--decimal-separator", ",", "--format", "pdf"}));
    // Closed first, so that buffered bytes are on disk when pdftotext opens the file.
    cli.close();
    const QString windowText = plainText(pathIn("window.pdf"));
    // Two unreadable PDFs would both give empty text and compare equal.
    EXPECT_FALSE(windowText.isEmpty());
    EXPECT_EQ(plainText(pathIn("cli.pdf")), windowText);
}

TEST_F(ReportExportPaths, CommandLineWritesOdt) {
    const QByteArray odt = run({demo(), "--decimal-separator", ",", "--format", "odt"});
    // An ODT is a ZIP archive, which starts with "PK"; its media type is stored uncompressed and
    // so can be found as plain bytes.
    EXPECT_TRUE(odt.startsWith("PK"));
    EXPECT_TRUE(odt.contains("application/vnd.oasis.opendocument.text"));
}

}  // namespace
