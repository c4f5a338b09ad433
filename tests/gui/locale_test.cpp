// The decimal separator the window takes from the environment, by the same
// rule and the same cases as the command-line calculator.

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/richedit.h"
#include "tests/gui/windowfixture.h"
#include "tests/localecases.h"

namespace {

// Unsets the three locale variables, sets the given "NAME=VALUE ..." ones and
// puts the test's own environment back afterwards.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::string& assignments) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        std::istringstream words(assignments);
        for (std::string word; words >> word;) {
            const auto equals = word.find('=');
            setenv(word.substr(0, equals).c_str(), word.substr(equals + 1).c_str(), 1);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class WindowLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(WindowLocale, ChoosesTheSeparatorTheCalculatorChooses) {
    const LocaleEnvironment environment(GetParam().environment);
    EXPECT_EQ(TForm1::systemDecimalSeparator(), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowLocale, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return localeCaseName(info.param); });

// A fresh machine has no locale configured: the examples, written with a
// decimal comma, still open and calculate to the end.
TEST(WindowWithoutLocale, OpensAndCalculatesTheDemoToTheEnd) {
    const LocaleEnvironment environment("");
    FakeDialogs dialogs;
    TForm1 window(&dialogs);
    dialogs.openName = QStringLiteral(KALMENO_SOURCE_DIR "/examples/demo.ini");
    window.N4Click();
    window.РасчитатьClick();
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
    const QString report = window.findChild<RichEdit*>(QStringLiteral("RichEdit1"))->toPlainText();
    EXPECT_TRUE(report.contains(
        QStringLiteral("Общая длительность ТС получения 1 партии продукта = 4,91417 ч")))
        << report.right(400).toStdString();
}

}  // namespace
