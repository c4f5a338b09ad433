#include "app/richedit.h"

// Minimal stand-in until the report pane is implemented.
RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent) {}
void RichEdit::AddColoredLine(std::string_view, report::Color) {}
void RichEdit::insertTable(const report::Table&) {}
std::vector<report::Entry> RichEdit::entries() const { return {}; }
void RichEdit::setDialogs(Dialogs*) {}
