/*
 * Checks the help texts that the main window gives for its input boxes and tables. Each case names
 * a page and a widget; the test shows the page, finds the widget by object name, sends it a help
 * event or a click and reads the text back from QToolTip. The tooltip is one per application, so
 * it is the state all these tests share: it is hidden before each probe and after each test, and a
 * text that is read can only come from the event just sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <ostream>

#include "tests/gui/windowfixture.h"
#include "tests/rowprint.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// Gives UTF-8, the form in which the expected phrases are handed to HasSubstr.
std::string text(const QString& s) {
    return s.toStdString();
}

class InputHelpTest : public WindowTest {
protected:
    void TearDown() override { hideTip(); }

    static void hideTip() {
        QToolTip::hideText();
        // hideText may leave the tip on screen for a moment, so a probe that went on at once could
        // read the old text.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }

    // Where the "[?]" at the end of the box's caption is drawn: the caption
    // starts at the box's left edge.
    static QPoint markOf(const QGroupBox* box) {
        const QFontMetrics metrics(box->font());
        const int mark = metrics.horizontalAdvance(QStringLiteral("[?]"));
        // The point lies in the last third of the mark, at half the line height. With a title 120
        // pixels wide and a mark of 18, x is 120 - 6 = 114. This holds only while the title ends
        // with the mark, so callers check the title first.
        return {metrics.horizontalAdvance(box->title()) - mark / 3, metrics.height() / 2};
    }

    // The tooltip shown after hovering over `pos` of `widget`, or "" when none.
    static QString hoverAt(QWidget* widget, QPoint pos) {
        hideTip();
        QHelpEvent hover(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        // sendEvent returns after the widget has handled the event, so the tip can be read at once
        // without waiting for the usual hover delay.
        QApplication::sendEvent(widget, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Same result as hoverAt, but for a left click. Hiding the tip first proves that the click
    // itself opened it, not an earlier hover.
    static QString clickAt(QWidget* widget, QPoint pos) {
        hideTip();
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

struct CaptionCase {
    const char* page;
    const char* box;
    const char* caption;
    const char* meaning;  // a phrase only this box's help holds
    const char* unit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CaptionCase; a failing case is then printed as readable text instead of bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.box << " on " << c.page << ": " << rowprint::quoted(c.caption) << ", help says "
        << rowprint::quoted(c.meaning) << " in " << rowprint::quoted(c.unit);
}

class CaptionHelpTest : public InputHelpTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionHelpTest, QuestionMarkExplainsTheValuesAndTheCheckWhileTheCaptionStays) {
    const CaptionCase& c = GetParam();
    showPage(c.page);
    auto* box = find<QGroupBox>(c.box);
    ASSERT_EQ(box->title(), QString::fromUtf8(c.caption));
    // A caption wider than its box would put the mark outside it, and the events below would miss
    // what a user can reach.
    ASSERT_TRUE(box->rect().contains(markOf(box)));

    const QString hovered = hoverAt(box, markOf(box));
    EXPECT_THAT(text(hovered), AllOf(HasSubstr(c.meaning), HasSubstr(c.unit), HasSubstr("«Далее»"),
                                     HasSubstr("только цифры")));
    EXPECT_EQ(clickAt(box, markOf(box)), hovered);
    EXPECT_EQ(box->whatsThis(), hovered);
    EXPECT_EQ(box->title(), QString::fromUtf8(c.caption));
}

TEST_P(CaptionHelpTest, BoxBelowTheCaptionShowsNoCaptionHelp) {
    const CaptionCase& c = GetParam();
    showPage(c.page);
    auto* box = find<QGroupBox>(c.box);
    // Two pixels in from the bottom right corner, far from the caption. The check that follows
    // makes sure the point belongs to the box itself and not to a child with its own tip.
    const QPoint body(box->width() - 2, box->height() - 2);
    ASSERT_EQ(box->childAt(body), nullptr);

    EXPECT_EQ(hoverAt(box, body), QString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Window, CaptionHelpTest, ::testing::Values(
    CaptionCase{"TabSheet1", "GroupBox1",  "Размеры партий продуктов [кг] [?]", "Масса одной партии",  "кг"},
    CaptionCase{"TabSheet2", "GroupBox18", "Операция нагревания [?]",           "теплоносителем",      "°C"},
    CaptionCase{"TabSheet2", "GroupBox11", "Операция охлаждения [?]",           "хладагентом",         "°C"},
    CaptionCase{"TabSheet2", "GroupBox14", "Теплоемкость [Дж/(кг*К)] [?]",      "реакционной массы",   "Дж/(кг·К)"}),
    [](const auto& info) { return std::string(info.param.box); });
// clang-format on

struct TableCase {
    const char* page;
    const char* widget;
    // A phrase the tip must contain, not always a unit: StringGrid14 looks for the order
    // "нижний;верхний". The comma in ", м" and ", ч" keeps a single letter inside some word from
    // matching.
    const char* unit;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.widget << " on " << c.page << ": help in " << rowprint::quoted(c.unit);
}

class TableHelpTest : public InputHelpTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableHelpTest, HoveringTheTableShowsItsShortHelp) {
    const TableCase& c = GetParam();
    showPage(c.page);
    auto* widget = find<QWidget>(c.widget);
    EXPECT_THAT(text(widget->toolTip()), HasSubstr(c.unit));

    // Over a cell or an edit, where the mouse is when the user wonders.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // The mouse over a scroll area is really over its viewport, so the event has to start there
    // and still bring up the tip set on the outer widget. A plain edit has no viewport and gets
    // the event directly.
    QWidget* target = area ? area->viewport() : widget;
    EXPECT_EQ(hoverAt(target, {target->width() / 2, 12}), widget->toolTip());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Window, TableHelpTest, ::testing::Values(
    TableCase{"TabSheet1", "StringGrid1",  "кг"},
    TableCase{"TabSheet1", "StringGrid2",  "кг/м³"},
    TableCase{"TabSheet1", "StringGrid3",  "кг/м³"},
    TableCase{"TabSheet1", "StringGrid4",  "без единиц"},
    TableCase{"TabSheet1", "StringGrid5",  "кг на кг"},
    TableCase{"TabSheet1", "StringGrid6",  ", м"},
    TableCase{"TabSheet2", "ScrollBox1",   "°C"},
    TableCase{"TabSheet2", "ScrollBox2",   "°C"},
    TableCase{"TabSheet2", "StringGrid11", "Вт/(К·м²)"},
    TableCase{"TabSheet2", "StringGrid12", ", ч"},
    TableCase{"TabSheet2", "StringGrid13", "Дж/(кг·К)"},
    TableCase{"TabSheet4", "Capacity",     "м³"},
    TableCase{"TabSheet4", "Apparatus",    "м³"},
    TableCase{"TabSheet4", "StringGrid14", "нижний;верхний"},
    TableCase{"TabSheet4", "EditRatioV_H", "диаметра аппарата к высоте"}),
    [](const auto& info) { return std::string(info.param.widget); });
// clang-format on

}  // namespace
