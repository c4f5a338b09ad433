#pragma once

#include <QObject>

class Dialogs;
class RichEdit;

// "Сохранить отчет…" and "Печать…" of the report pane: the file or printer
// dialog, then the pane's report written by reportexport. The pane's
// context menu offers them once they exist.
class ReportActions : public QObject {
    Q_OBJECT
public:
    // A child of `pane`.
    ReportActions(RichEdit& pane, Dialogs& dialogs);

public slots:
    // Asks for a file and writes the report in the format it names.
    void saveReport();
    // Asks for a printer and prints the report.
    void printReport();

private:
    RichEdit& pane_;
    Dialogs& dialogs_;
};
