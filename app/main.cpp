#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/captioncheck.h"
#include "app/commandline.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/look.h"
#include "app/richedit.h"
#include "app/settings.h"
#include "app/unit1.h"
#include "project/standardstreams.h"

namespace {

const QString kScreenshotFlag = QStringLiteral("--screenshot-page");
const QString kCheckCaptionsFlag = QStringLiteral("--check-captions");

// Boxes of an unattended screenshot run go to standard error, so that
// nothing waits for a click.
class PrintedDialogs : public QtDialogs {
public:
    void message(QWidget*, const QString& text) override { print("message", text); }
    void error(QWidget*, const QString& text) override { print("error", text); }

private:
    static void print(const char* kind, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
    }
};

// Test aid, not for users: `--screenshot-page N FILE [PROJECT]` opens
// PROJECT and runs Calculate if a project is given, shows page N (1..4),
// saves a picture of the window to FILE and quits. The report is shown at
// its end, where the guide's pictures show the outcome.
int screenshot(const QStringList& args) {
    const auto at = args.indexOf(kScreenshotFlag);
    if (args.size() < at + 3) {
        return 2;
    }
    PrintedDialogs dialogs;
    const QString settingsNote = settings::setAsideIfTooLarge();
    TForm1 form1(&dialogs);
    if (args.size() > at + 3) {
        form1.openProject(args[at + 3]);
        form1.РасчитатьClick();
    }
    auto* pages = form1.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(args[at + 1].toInt() - 1);
    form1.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    if (auto* report = form1.findChild<RichEdit*>()) {
        report->verticalScrollBar()->setValue(report->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    return form1.grab().save(args[at + 2]) ? 0 : 1;
}

// Test aid, not for users: `--check-captions FOLDER [PROJECT]` opens
// PROJECT and runs Calculate if a project is given, then shows each page,
// saves its picture as FOLDER/pageN.png and prints every caption the page
// cuts in the font actually used. Exits with 1 if any caption is cut.
int checkCaptions(const QStringList& args) {
    const auto at = args.indexOf(kCheckCaptionsFlag);
    if (args.size() < at + 2) {
        return 2;
    }
    PrintedDialogs dialogs;
    const QString settingsNote = settings::setAsideIfTooLarge();
    TForm1 form1(&dialogs);
    if (args.size() > at + 2) {
        form1.openProject(args[at + 2]);
        form1.РасчитатьClick();
    }
    const QFont font = form1.font();
    std::printf("font: %s, %d px, stretch %d\n", QFontInfo(font).family().toUtf8().constData(),
                QFontInfo(font).pixelSize(), font.stretch());
    auto* pages = form1.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    form1.show();
    bool clipped = false;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
        const QString picture =
            QDir(args[at + 1]).filePath(QStringLiteral("page%1.png").arg(i + 1));
        form1.grab().save(picture);
        for (const QString& caption : clippedCaptions(pages->widget(i))) {
            std::printf("clipped on page %d: %s\n", i + 1, caption.toUtf8().constData());
            clipped = true;
        }
    }
    return clipped ? 1 : 0;
}

// Every text of the program is Russian, so the toolkit's own texts (edit
// menus, file dialogs, buttons) are too, whatever the user's locale.
void installToolkitTranslation(QApplication& app, QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&translator);
    }
}

}  // namespace

int main(int argc, char** argv) {
    project::openClosedStandardStreams();
    if (const auto status = answerInformationOption(argc, argv)) {
        return *status;
    }
    // Read before the toolkit takes its own options out of the command line.
    const bool styleNamed = look::styleNamedOnStart(argc, argv);
    QApplication app(argc, argv);
    look::noteStart(QApplication::palette(), styleNamed);
    QApplication::setApplicationName(QStringLiteral("Kalmeno"));
    // Docks and task bars tie the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kalmeno.Kalmeno"));
    QTranslator translator;
    installToolkitTranslation(app, translator);
    provideTahoma();
    QtDialogs dialogs;
    // Set aside before anything reads the settings, the look included.
    const QString settingsNote = settings::setAsideIfTooLarge();
    look::apply(look::keptChoice());
    if (QApplication::arguments().contains(kScreenshotFlag)) {
        return screenshot(QApplication::arguments());
    }
    if (QApplication::arguments().contains(kCheckCaptionsFlag)) {
        return checkCaptions(QApplication::arguments());
    }
    const WindowOptions options = readWindowOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "kalmeno: %s\n", options.error.c_str());
        return 2;
    }
    TForm1 form1(&dialogs);
    if (options.decimalSeparator) {
        form1.chooseDecimalSeparator(*options.decimalSeparator == ','
                                         ? settings::SeparatorChoice::Comma
                                         : settings::SeparatorChoice::Point,
                                     false);
    } else {
        form1.chooseDecimalSeparator(settings::separatorChoice(), false);
    }
    form1.restoreWindowPlace();
    form1.show();
    if (!settingsNote.isEmpty()) {
        QTimer::singleShot(
            0, &form1, [&form1, &dialogs, settingsNote] { dialogs.message(&form1, settingsNote); });
    }
    // Opened once the window is up, so that an error box stands over it.
    const QString project = QString::fromLocal8Bit(options.project);
    if (!project.isEmpty()) {
        QTimer::singleShot(0, &form1, [&form1, project] { form1.openProject(project); });
    }
    return QApplication::exec();
}
