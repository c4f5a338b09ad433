// "Вид → Оформление": the light and the dark look, "Как в системе", a style
// named at start, and contrast measured on the rendered pixels in both.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <map>

#include "app/cyclechartwindow.h"
#include "app/fonts.h"
#include "app/look.h"
#include "app/plantab.h"
#include "app/richedit.h"
#include "report/writers.h"
#include "results/colours.h"
#include "windowfixture.h"

namespace {

double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        return results::relativeLuminance(c.redF(), c.greenF(), c.blueF());
    };
    return results::contrastRatio(luminance(a), luminance(b));
}

// The colour most pixels of `area` have: what the text stands on.
QColor mostCommon(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// The pixel of `area` that stands out most from `behind`: the writing's
// colour where a glyph covers a pixel whole.
QColor writing(const QImage& image, const QRect& area, const QColor& behind) {
    QColor best = behind;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (contrast(pixel, behind) > contrast(best, behind)) {
                best = pixel;
            }
        }
    }
    return best;
}

class LookTest : public WindowTest, public ::testing::WithParamInterface<look::Choice> {
protected:
    void SetUp() override {
        // The font the program draws with, as it provides it on start.
        provideTahoma();
        look::noteStart(QPalette(), false);
        look::apply(GetParam());
        WindowTest::SetUp();
    }
    void TearDown() override {
        window.reset();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    std::string lookName() const { return GetParam() == look::Choice::Dark ? "dark" : "light"; }
};

// The verdict of a plan that does not fit is red, and reads 4,5:1 on what
// is drawn behind it on the tab; the line below it keeps the text colour.
TEST_P(LookTest, TheRedVerdictReadsOnThePlanTab) {
    window->openProject(example("plan-overloaded.ini"));
    window->РасчитатьClick();
    window->openCycleChart();
    CycleChartWindow* chart = window->cycleChartWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    auto* tabs = chart->findChild<QTabWidget*>("cycleChartTabs");
    tabs->setCurrentWidget(chart->planTab());
    QCoreApplication::processEvents();
    QLabel* verdict = chart->planTab()->verdict();
    const QImage shown = chart->grab().toImage();
    const QRect area =
        QRect(verdict->mapTo(chart, QPoint(0, 0)), verdict->size()).intersected(shown.rect());
    const QColor behind = mostCommon(shown, area);
    const QColor red = writing(shown, area, behind);
    EXPECT_GT(red.red(), red.green() + 60) << red.name().toStdString();
    EXPECT_GE(contrast(red, behind), 4.5)
        << lookName() << ": " << red.name().toStdString() << " on " << behind.name().toStdString();
    EXPECT_EQ(chart->planTab()->busiest()->palette().color(QPalette::WindowText),
              chart->planTab()->palette().color(QPalette::WindowText));
}

// The current cell of the focused table stands out 3:1 from the cells
// around it, and its text reads 4,5:1 on it.
TEST_P(LookTest, TheFocusedCellStandsOutAndItsTextReads) {
    find<QSpinBox>("SpinEdit3")->setValue(3);
    StringGrid* table = grid("StringGrid1");
    typeIntoCell(table, 1, 1, "4190");
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(table->hasFocus());
    const QImage shown = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    const QRect below = table->visualRect(table->model()->index(2, 1));
    ASSERT_TRUE(shown.rect().contains(below));
    const QPoint clear(cell.right() - 4, cell.center().y());
    const QColor fill = shown.pixelColor(clear);
    const QColor around = shown.pixelColor(below.right() - 4, below.center().y());
    EXPECT_GE(contrast(fill, around), 3.0)
        << lookName() << ": " << fill.name().toStdString() << " by " << around.name().toStdString();
    const QColor text = writing(shown, cell.adjusted(2, 2, -2, -2), fill);
    EXPECT_GE(contrast(text, fill), 4.5)
        << lookName() << ": " << text.name().toStdString() << " on " << fill.name().toStdString();
}

// The report's pane takes the look's paper; a red line reads on it, and the
// report keeps its own colours for the files and the printer.
TEST_P(LookTest, TheReportFollowsTheLookAndKeepsItsColours) {
    window->openProject(example("no-solution.ini"));
    window->РасчитатьClick();
    auto* pane = find<RichEdit>("RichEdit1");
    const QColor paper = pane->palette().color(QPalette::Base);
    EXPECT_EQ(paper, QApplication::palette().color(QPalette::Base));
    const std::string kept = report::toJsonl(pane->entries());
    EXPECT_NE(kept.find("\"color\":255"), std::string::npos) << "a red line";
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty()) {
            const QColor colour = block.begin().fragment().charFormat().foreground().color();
            EXPECT_GE(contrast(colour, paper), 4.5) << block.text().toStdString();
        }
    }
    // The other look, chosen while the report is shown, recolours it.
    look::apply(GetParam() == look::Choice::Dark ? look::Choice::Light : look::Choice::Dark);
    QCoreApplication::processEvents();
    const QColor other = pane->palette().color(QPalette::Base);
    ASSERT_NE(other, paper);
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty()) {
            const QColor colour = block.begin().fragment().charFormat().foreground().color();
            EXPECT_GE(contrast(colour, other), 4.5) << block.text().toStdString();
        }
    }
    EXPECT_EQ(report::toJsonl(pane->entries()), kept);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookTest,
                         ::testing::Values(look::Choice::Light, look::Choice::Dark),
                         [](const auto& info) {
                             return info.param == look::Choice::Dark ? "Dark" : "Light";
                         });

// "Как в системе" is dark only where the platform's palette is.
TEST(LookChoice, TheSystemChoiceFollowsThePlatformPalette) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, Qt::black);
    look::noteStart(dark, false);
    EXPECT_TRUE(look::darkFor(look::Choice::System));
    EXPECT_FALSE(look::darkFor(look::Choice::Light));
    look::noteStart(light, false);
    EXPECT_FALSE(look::darkFor(look::Choice::System));
    EXPECT_TRUE(look::darkFor(look::Choice::Dark));
}

TEST(LookChoice, AStyleNamedAtStartWinsOverTheChoice) {
    char program[] = "kalmeno";
    char style[] = "-style";
    char fusion[] = "Fusion";
    char joined[] = "-style=Windows";
    char project[] = "plant.ini";
    char* named[] = {program, style, fusion};
    char* namedJoined[] = {program, joined};
    char* plain[] = {program, project};
    EXPECT_TRUE(look::styleNamedOnStart(3, named));
    EXPECT_TRUE(look::styleNamedOnStart(2, namedJoined));
    EXPECT_FALSE(look::styleNamedOnStart(2, plain));

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    look::noteStart(QPalette(), true);
    look::apply(look::Choice::Dark);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
    FakeDialogs dialogs;
    TForm1 window(&dialogs, ',');
    auto* dark = window.findChild<QAction*>(QStringLiteral("look1"));
    ASSERT_NE(dark, nullptr);
    EXPECT_FALSE(dark->isEnabled());
    look::noteStart(QPalette(), false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The choice in the menu applies at once and is kept for the next session.
TEST(LookChoice, TheMenuChoiceAppliesAndIsKept) {
    look::noteStart(QPalette(), false);
    FakeDialogs dialogs;
    TForm1 window(&dialogs, ',');
    auto* menu = window.findChild<QMenu*>(QStringLiteral("lookMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << item->text();
    }
    EXPECT_EQ(texts, (QStringList{"&Светлое", "&Темное", "&Как в системе"}));
    window.findChild<QAction*>(QStringLiteral("look1"))->trigger();
    EXPECT_TRUE(look::isDark(QApplication::palette()));
    EXPECT_EQ(look::keptChoice(), look::Choice::Dark);
    window.findChild<QAction*>(QStringLiteral("look0"))->trigger();
    EXPECT_FALSE(look::isDark(QApplication::palette()));
    EXPECT_EQ(look::keptChoice(), look::Choice::Light);
    look::keepChoice(look::Choice::System);
}

}  // namespace
