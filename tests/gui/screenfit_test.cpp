// Every window opens within the screen, with its buttons in reach, whatever
// the screen, the scale factor and the size a past session kept. Run again
// by ctest on a 1280x900 screen at scale factors 1 and 1,5 and on a
// 1920x1080 screen at 2.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>

#include "app/cyclechartwindow.h"
#include "app/filelist.h"
#include "app/plandialog.h"
#include "app/settings.h"
#include "app/studywindow.h"
#include "app/windowfit.h"
#include "windowfixture.h"

namespace {

struct FitCase {
    const char* name;
    QRect client;
    QRect available;
    QRect expected;
};

class FittedTest : public ::testing::TestWithParam<FitCase> {};

// With frame margins of 8, 36, 8 and 8 pixels.
TEST_P(FittedTest, TheWindowWithItsFrameLiesInTheAvailableArea) {
    const FitCase& fit = GetParam();
    EXPECT_EQ(windowfit::fitted(fit.client, fit.available, QMargins(8, 36, 8, 8)), fit.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, FittedTest, ::testing::Values(
    FitCase{"FitsAlready",     {100, 100, 713, 700},   {0, 0, 1280, 900},    {100, 100, 713, 700}},
    FitCase{"Absurd",          {0, 0, 100000, 100000}, {0, 0, 1280, 900},    {8, 36, 1264, 856}},
    FitCase{"KeptAtScale1",    {10, 20, 1350, 1170},   {0, 0, 853, 600},     {8, 36, 837, 556}},
    FitCase{"PastTheRight",    {1000, 500, 600, 300},  {0, 0, 1280, 900},    {672, 500, 600, 300}},
    FitCase{"AboveTheTop",     {50, -200, 400, 300},   {0, 0, 1280, 900},    {50, 36, 400, 300}},
    FitCase{"OnTheSecond",     {1400, 50, 400, 300},   {1280, 0, 1920, 1080}, {1400, 50, 400, 300}},
    FitCase{"BelowAPanel",     {0, 0, 500, 400},       {0, 30, 1280, 870},   {8, 66, 500, 400}},
    FitCase{"NoKeptPlace",     {},                     {0, 0, 1280, 900},    {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class ScreenFitTest : public WindowTest {
protected:
    // Other tests open their windows at the sizes they are built with.
    void TearDown() override {
        window.reset();
        settings::setWindowPlace({});
        settings::setKeptGeometry(QStringLiteral("chartWindow"), QRect());
        settings::setKeptGeometry(QStringLiteral("studyWindow"), QRect());
        settings::setKeptGeometry(QStringLiteral("fileDialog"), QRect());
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window with its frame and every button lie on the screen, and
    // the least frame a window manager draws (a title bar of 20 pixels,
    // borders of 1) would fit as well.
    static void expectOnScreen(QWidget* shown, const char* name) {
        ASSERT_NE(shown, nullptr) << name;
        const QRect framed = shown->frameGeometry();
        EXPECT_TRUE(available().contains(framed))
            << name << ": " << rectText(framed) << " on " << rectText(available());
        EXPECT_LE(shown->width() + 2, available().width()) << name;
        EXPECT_LE(shown->height() + 21, available().height()) << name;
        for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(available().contains(place))
                    << name << ", " << button->text().toStdString() << ": " << rectText(place);
            }
        }
    }
    static std::string rectText(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    }
    // A main window as a new session opens it.
    std::unique_ptr<TForm1> newSession() {
        auto session = std::make_unique<TForm1>(&dialogs, ',');
        session->restoreWindowPlace();
        session->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(session.get()));
        return session;
    }
};

TEST_F(ScreenFitTest, TheMainWindowOpensOnTheScreenWhateverWasKept) {
    for (const QRect& kept : {QRect(), QRect(0, 0, 100000, 100000), QRect(10, 20, 1350, 1170),
                              QRect(-3000, 5000, 713, 700)}) {
        settings::setWindowPlace({kept, false});
        auto session = newSession();
        expectOnScreen(session.get(), "main window");
        session->close();
        const QRect saved = settings::windowPlace().geometry;
        EXPECT_TRUE(available().contains(saved)) << rectText(saved);
    }
}

TEST_F(ScreenFitTest, ThePlanDialogOpensOnTheScreenWithItsButtons) {
    window->openProject(example("plan.ini"));
    window->editPlan();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->planDialog()));
    expectOnScreen(window->planDialog(), "plan dialog");
    window->planDialog()->reject();
}

TEST_F(ScreenFitTest, TheChartAndStudyWindowsOpenOnTheScreen) {
    settings::setKeptGeometry(QStringLiteral("chartWindow"), QRect(0, 0, 100000, 100000));
    settings::setKeptGeometry(QStringLiteral("studyWindow"), QRect());
    window->openProject(example("plan.ini"));
    window->РасчитатьClick();
    window->openCycleChart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->cycleChartWindow()));
    expectOnScreen(window->cycleChartWindow(), "chart window");
    window->openDesignStudy();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->studyWindow()));
    expectOnScreen(window->studyWindow(), "study window");
    window->cycleChartWindow()->close();
    EXPECT_TRUE(available().contains(settings::keptGeometry(QStringLiteral("chartWindow"))));
    window->studyWindow()->close();
}

TEST_F(ScreenFitTest, TheFileDialogOpensOnTheScreenWhateverWasKept) {
    for (const QRect& kept : {QRect(), QRect(0, 0, 100000, 100000)}) {
        settings::setKeptGeometry(QStringLiteral("fileDialog"), kept);
        QFileDialog dialog(window.get());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        filelist::prepare(dialog);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        expectOnScreen(&dialog, "file dialog");
    }
}

// Moved and resized, the chart and the study windows open there in the
// next session.
TEST_F(ScreenFitTest, TheChartAndStudyWindowsKeepTheirPlaceAcrossSessions) {
    const QRect chartPlace(40, 60, 600, 420);
    const QRect studyPlace(60, 40, 640, 470);
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    window->openCycleChart();
    window->openDesignStudy();
    window->cycleChartWindow()->setGeometry(chartPlace);
    window->studyWindow()->setGeometry(studyPlace);
    QCoreApplication::processEvents();
    window->close();  // the session ends with both windows open
    window.reset();

    auto session = newSession();
    session->openProject(example("demo.ini"));
    session->openCycleChart();
    session->openDesignStudy();
    EXPECT_EQ(rectText(session->cycleChartWindow()->geometry()), rectText(chartPlace));
    EXPECT_EQ(rectText(session->studyWindow()->geometry()), rectText(studyPlace));
}

}  // namespace
