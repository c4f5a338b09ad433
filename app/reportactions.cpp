/*
 * Connects the report pane's save and print commands to the dialogs and the exporter. The
 * constructor hands the pane two callbacks; each first closes the report still being written, then
 * asks the user, and passes the pane's entries to reportexport. Cancelling a dialog ends the
 * command with no file written.
 */
#include "app/reportactions.h"

#include <QDir>
#include <QMainWindow>
#include <QPrinter>
#include <QStatusBar>

#include "app/dialogs.h"
#include "app/filedialogs.h"
#include "app/reportexport.h"
#include "app/richedit.h"

ReportActions::ReportActions(RichEdit& pane, Dialogs& dialogs)
    : QObject(&pane), pane_(pane), dialogs_(dialogs) {
    setObjectName(QStringLiteral("reportActions"));
    // The lambdas capture this, so the object must outlive the pane's use of them; being the
    // pane's child, it normally does.
    pane.setExportCommands([this] { saveReport(); }, [this] { printReport(); });
}

void ReportActions::saveReport() {
    pane_.endReport();
    QString selectedFilter;
    const QString chosen =
        dialogs_.saveFileName(&pane_, reportexport::fileFilter(), &selectedFilter,
                              filedialogs::proposedName(filedialogs::kReportDialog, "rtf"));
    if (chosen.isEmpty()) {
        return;
    }
    // Done before mayWrite, so a refusal there still keeps the folder.
    filedialogs::rememberFolderOf(chosen, filedialogs::kReportDialog);
    const reportexport::Format format = reportexport::formatFor(chosen, selectedFilter);
    const QString path = reportexport::withSuffix(chosen, format);
    // Needs the final path: a name typed without a suffix gains one above and may then match an
    // existing file.
    if (!filedialogs::mayWrite(&pane_, dialogs_, path)) {
        return;
    }
    const QString failure = reportexport::writeReport(pane_.entries(), path, format);
    if (!failure.isEmpty()) {
        dialogs_.error(&pane_, failure);
        return;
    }
    // Said where project saves are said, when the pane is in such a window.
    if (auto* window = qobject_cast<QMainWindow*>(pane_.window())) {
        window->statusBar()->showMessage(QStringLiteral("Отчет сохранен: ") +
                                         QDir::toNativeSeparators(path));
    }
}

void ReportActions::printReport() {
    pane_.endReport();
    QPrinter printer(QPrinter::HighResolution);
    if (dialogs_.choosePrinter(&pane_, &printer)) {
        reportexport::printReport(pane_.entries(), &printer);
    }
}
