#pragma once

#include <QString>

class QTextCursor;

// The plain text of a selection in the report for the clipboard: each row of
// a table on one line, its cells separated by tabs, as a spreadsheet pastes
// it; text outside tables line by line. Several paragraphs in one cell are
// joined by a space.
QString rowsText(const QTextCursor& selection);
