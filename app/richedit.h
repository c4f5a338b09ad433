#pragma once

#include <QTextEdit>
#include <vector>

#include "report/memoryreport.h"
#include "report/report.h"

class Dialogs;

// The report pane: a rich-text edit the Calculate command writes into. Lines
// are appended at the end in their colour; tables replace the "#table#"
// placeholders. The user may edit the pane freely.
class RichEdit : public QTextEdit, public report::Report {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    void AddColoredLine(std::string_view text, report::Color color) override;
    void insertTable(const report::Table& table) override;

    // The document as coloured lines and tables, as export writes it.
    std::vector<report::Entry> entries() const;

    // Dialogs used by the context menu's export and print commands.
    void setDialogs(Dialogs* dialogs);
};
