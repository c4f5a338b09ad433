/*
 * Measures captions in the font of their own widgets and compares them with the room the layout
 * leaves. The font is provided before the window's own set-up runs, so that the measured widths
 * are those of the program. A row's check box has to hold its indicator, the gap and its text,
 * while a label's text has to end before the widget on its right begins.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSpinBox>
#include <ostream>

#include "app/fonts.h"
#include "app/obsidianstyle.h"
#include "tests/gui/windowfixture.h"

namespace {

// With the fonts and the style the program uses, captions fit the fixed
// layout: nothing is clipped and no caption runs into its neighbour.
class CaptionFitTest : public WindowTest {
protected:
    void SetUp() override {
        provideTahoma();
        WindowTest::SetUp();
    }

    int textWidth(const QWidget* widget, const QString& text) const {
        return QFontMetrics(widget->font()).horizontalAdvance(text);
    }
};

TEST_F(CaptionFitTest, RowCheckBoxCaptionsFitTheirSeventyPixels) {
    // Many rows, so that the captions of high row numbers are measured too.
    find<QSpinBox>("SpinEdit3")->setValue(50);
    const ObsidianStyle style;
    const int indicator = style.pixelMetric(QStyle::PM_IndicatorWidth);
    const int spacing = style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    for (const QCheckBox* check : rowChecks("ScrollBox2")) {
        // The text shares the check box with the indicator and the gap, both asked of the
        // program's style; an exact fit passes.
        EXPECT_LE(indicator + spacing + textWidth(check, check->text()), check->width())
            << check->text().toStdString();
    }
}

struct Neighbours {
    const char* label;
    const char* next;  // the widget to its right
};

void PrintTo(const Neighbours& n, std::ostream* out) {
    *out << n.label << "<" << n.next;
}

class LabelFitTest : public CaptionFitTest, public ::testing::WithParamInterface<Neighbours> {};

TEST_P(LabelFitTest, EndsBeforeTheWidgetToItsRight) {
    const auto* label = find<QLabel>(GetParam().label);
    const auto* next = find<QWidget>(GetParam().next);
    // x() counts from the parent widget, so a pair makes sense here when both widgets have the
    // same parent. The text's width is used because the label's own box may be wider or narrower
    // than its text.
    EXPECT_LE(label->x() + textWidth(label, label->text()), next->x());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layout, LabelFitTest, ::testing::Values(
    Neighbours{"Label1",  "SpinEdit3"},
    Neighbours{"Label18", "SpinEdit2"},
    Neighbours{"Label17", "SpinEdit1"},
    Neighbours{"Label67", "EditRatioV_H"},
    Neighbours{"Label2",  "Label3"},
    Neighbours{"Label3",  "Label4"},
    Neighbours{"Label4",  "Label8"},
    Neighbours{"Label7",  "Label9"}
));
// clang-format on

}  // namespace
