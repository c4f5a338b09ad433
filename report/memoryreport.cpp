#include "report/memoryreport.h"

namespace report {

void MemoryReport::AddColoredLine(std::string_view text, Color color) {
    Entry& entry = entries_.emplace_back();
    entry.text.assign(text);
    entry.color = color;
}

// Like the pane: the placeholder line is written first, then every line that
// reads exactly as the placeholder becomes the table.
void MemoryReport::insertTable(const Table& table) {
    AddColoredLine(kTablePlaceholder, clBlack);
    for (Entry& entry : entries_) {
        if (entry.kind == Entry::Kind::Line && entry.text == kTablePlaceholder) {
            entry.kind = Entry::Kind::Table;
            entry.text.clear();
            entry.color = clBlack;
            entry.table = table;
        }
    }
}

}  // namespace report
