#pragma once

#include <string>
#include <vector>

#include "report/memoryreport.h"

namespace report {

// Plain text; red lines in ANSI red when `ansiColors`; tables drawn as
// aligned text.
std::string toText(const std::vector<Entry>& entries, bool ansiColors);
// One JSON object per entry: {"line":TEXT,"color":N} or {"table":[[...],...]}.
std::string toJsonl(const std::vector<Entry>& entries);
// A whole RTF document a word processor opens with colours and bordered tables.
std::string toRtf(const std::vector<Entry>& entries);
// One self-contained HTML page.
std::string toHtml(const std::vector<Entry>& entries);

// Text for HTML or XML content and attribute values: & < > " ' as entities.
std::string htmlEscape(std::string_view text);
// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);

}  // namespace report
