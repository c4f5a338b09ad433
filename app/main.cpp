#include <QApplication>
#include <QStringList>
#include <QTabWidget>

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/obsidianstyle.h"
#include "app/unit1.h"

namespace {

// Test aid, not for users: `--screenshot-page N FILE [PROJECT]` opens
// PROJECT if given, shows page N (1..4), saves a picture of the window to
// FILE and quits.
int screenshot(TForm1& form1, const QStringList& args) {
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--screenshot-page")));
    if (args.size() < at + 3) {
        return 2;
    }
    if (args.size() > at + 3) {
        form1.openProject(args[at + 3]);
    }
    auto* pages = form1.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(args[at + 1].toInt() - 1);
    form1.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    return form1.grab().save(args[at + 2]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalmeno"));
    provideTahoma();
    QtDialogs dialogs;
    applyVisualStyle(QStringLiteral("Obsidian"), dialogs);
    TForm1 form1(&dialogs);
    if (QApplication::arguments().contains(QStringLiteral("--screenshot-page"))) {
        return screenshot(form1, QApplication::arguments());
    }
    form1.show();
    return QApplication::exec();
}
