#include "cli/pagedoutput.h"

#include <QGuiApplication>

namespace cli {

namespace {

QtMessageHandler qtDefault = nullptr;

// Qt's notes on the missing desktop session (no XDG_RUNTIME_DIR and the
// like) mean nothing to a command-line tool; only its failures are shown.
void onlyFailures(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        qtDefault(type, context, text);
    }
}

}  // namespace

std::string pagedReport(const reportdoc::ReportFormat& format,
                        const std::vector<report::Entry>& entries) {
    // Laying text out on pages needs Qt's GUI module and its fonts, though no
    // display: its offscreen platform serves without one.
    int argc = 3;
    char name[] = "kalmeno-calc";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, platformOption, platform, nullptr};
    qtDefault = qInstallMessageHandler(onlyFailures);
    const QGuiApplication application(argc, argv);
    return format.write(entries);
}

}  // namespace cli
