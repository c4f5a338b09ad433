#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QSpinBox>
#include <string>
#include <vector>

#include "app/captioncheck.h"
#include "app/fonts.h"
#include "app/obsidianstyle.h"
#include "tests/gui/windowfixture.h"

namespace {

// Set by ctest for the run whose fontconfig sees only the fonts of a clean
// Debian machine (fonts-dejavu-core) and no Wine Tahoma.
bool cleanMachineFonts() {
    return !qEnvironmentVariableIsEmpty("KALMENO_CLEAN_MACHINE_FONTS");
}

// Every page in the program's look with the most rows and columns it can have, so that the widest
// row labels ("Продукт 50") and every column title are on it.
class PageCaptionsTest : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        provideTahoma(cleanMachineFonts() ? QStringLiteral("/nonexistent") : kWineFontFolder);
        // The program's own look: its indicators leave the captions room.
        ASSERT_TRUE(applyVisualStyle(QStringLiteral("Obsidian"), dialogs));
        WindowTest::SetUp();
        for (const char* count : {"SpinEdit1", "SpinEdit2", "SpinEdit3"}) {
            auto* spin = find<QSpinBox>(count);
            spin->setValue(spin->maximum());
        }
    }
};

TEST_P(PageCaptionsTest, NoCaptionIsClippedAtTheDefaultSize) {
    showPage(GetParam());
    QApplication::processEvents();
    const QStringList clipped = clippedCaptions(find<QWidget>(GetParam()));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString()
                                   << "\nfont: " << QFontInfo(window->font()).family().toStdString()
                                   << ", stretch " << window->font().stretch();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Window, PageCaptionsTest, ::testing::Values(
    "TabSheet1", "TabSheet2", "TabSheet4", "TabSheet3"
), [](const auto& info) { return std::string(info.param); });
// clang-format on

// The clean-machine run is only worth something if the restriction holds.
TEST(CleanMachineFontsTest, OnlyTheCoreDejaVuFamiliesAreThere) {
    if (!cleanMachineFonts()) {
        GTEST_SKIP() << "runs under the clean-machine font configuration only";
    }
    provideTahoma(QStringLiteral("/nonexistent"));
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families()) {
        families.push_back(family.toStdString());
    }
    // The toolkit adds its generic names.
    EXPECT_THAT(families, ::testing::IsSupersetOf({"DejaVu Sans"}));
    EXPECT_THAT(families, ::testing::IsSubsetOf({"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                                                 "Sans Serif", "Serif", "Monospace"}));
    EXPECT_EQ(QFontInfo(windowFont()).family(), "DejaVu Sans");
}

}  // namespace
