#pragma once

#include <string>
#include <vector>

#include "report/report.h"

namespace report {

// One entry of a report: a coloured line or a table.
struct Entry {
    enum class Kind { Line, Table };
    Kind kind = Kind::Line;
    std::string text;
    Color color = clBlack;
    report::Table table;
};

// A report held in memory, entry by entry.
class MemoryReport : public Report {
public:
    void AddColoredLine(std::string_view text, Color color) override;
    void insertTable(const Table& table) override;

    const std::vector<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace report
