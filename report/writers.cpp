/*
 * Turns a report's entries, coloured lines and tables, into plain text, JSON lines, RTF or HTML.
 * Each of the four converters walks the entries in order, picks a line or table helper by the
 * entry's kind, and joins the strings. RTF needs a pass over the entries beforehand, because its
 * colour table stands ahead of the text that refers to it by index. Text for RTF, HTML and JSON is
 * escaped code point by code point through nextCodePoint, which also measures the cells of
 * plain-text tables.
 */
#include "report/writers.h"

#include <algorithm>
#include <cstdio>

#include "report/columnblocks.h"
#include "report/richgrid.h"
#include "text/utf8.h"

namespace report {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `pos`, moving past it; a byte that starts no valid
// sequence decodes as U+FFFD, so any bytes give well-formed output.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    if (const auto cp = text::decodeUtf8(text, pos)) {
        return *cp;
    }
    // Only one byte is skipped, so loops over a text keep advancing and a valid sequence right
    // after the bad byte is still read.
    ++pos;
    return kReplacement;
}

// Counts code points, not bytes: two Cyrillic letters, four bytes in UTF-8, count as 2.
std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size(); ++width) {
        nextCodePoint(text, pos);
    }
    return width;
}

// ---- plain text ----

std::vector<std::size_t> columnWidths(const Table& table) {
    std::vector<std::size_t> widths;
    for (const auto& row : table) {
        // Rows may differ in length: the list grows to the longest row so far and never shrinks.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t col = 0; col < row.size(); ++col) {
            widths[col] = std::max(widths[col], displayWidth(row[col]));
        }
    }
    return widths;
}

std::string textRule(const std::vector<std::size_t>& widths) {
    std::string rule = "+";
    for (std::size_t width : widths) {
        // The 2 covers the spaces textRow puts on both sides of a cell: widths 3 and 1 give
        // +-----+---+.
        rule += std::string(width + 2, '-') + "+";
    }
    return rule + "\n";
}

// The widths must come from columnWidths over a table that holds this row: then no cell is wider
// than its column and the unsigned subtraction cannot wrap. A row shorter than the widths is
// filled up with blank cells, so the right border stays in line.
std::string textRow(const std::vector<std::string>& row, const std::vector<std::size_t>& widths) {
    std::string line = "|";
    for (std::size_t col = 0; col < widths.size(); ++col) {
        const std::string cell = col < row.size() ? row[col] : std::string();
        line += " " + cell + std::string(widths[col] - displayWidth(cell), ' ') + " |";
    }
    return line + "\n";
}

// A border above and below and a rule under the first row.
std::string textTable(const Table& table) {
    const std::vector<std::size_t> widths = columnWidths(table);
    const std::string rule = textRule(widths);
    std::string out = rule;
    for (std::size_t row = 0; row < table.size(); ++row) {
        out += textRow(table[row], widths);
        if (row == 0 && table.size() > 1) {
            out += rule;
        }
    }
    return out + rule;
}

// With ansiColors any colour but black comes out as the same ANSI red; black and empty lines carry
// no escape codes. The reset stands before the line break, so the colour does not run into the
// next line.
std::string textLine(const Entry& entry, bool ansiColors) {
    if (ansiColors && entry.color != clBlack && !entry.text.empty()) {
        return "\x1b[31m" + entry.text + "\x1b[0m\n";
    }
    return entry.text + "\n";
}

// ---- JSON ----

std::string jsonTable(const Table& table) {
    std::string out = "[";
    for (std::size_t row = 0; row < table.size(); ++row) {
        out += row == 0 ? "[" : ",[";
        for (std::size_t col = 0; col < table[row].size(); ++col) {
            if (col != 0) {
                out += ',';
            }
            out += jsonString(table[row][col]);
        }
        out += "]";
    }
    return out + "]";
}

// ---- RTF ----

// The width of an A4 page less 2 cm on each side, in twips.
constexpr double kRtfTextWidth = 11906 - 2 * 1134;

// Lines are black or red in practice; any other colour gets its own entry.
std::vector<Color> rtfColors(const std::vector<Entry>& entries) {
    // Black and red take the first two places even when unused, because rtfTablePart counts on
    // \cf1 being black. Tables add no colour of their own.
    std::vector<Color> colors = {clBlack, clRed};
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::Line &&
            std::find(colors.begin(), colors.end(), entry.color) == colors.end()) {
            colors.push_back(entry.color);
        }
    }
    return colors;
}

// Keeps the list order, which rtfColorIndex relies on. The semicolon right after \colortbl closes
// an empty entry 0, the reader's default colour, so the list's first colour is entry 1: black
// gives index 1, red 2.
std::string rtfColorTable(const std::vector<Color>& colors) {
    std::string out = "{\\colortbl;";
    for (Color color : colors) {
        const Rgb rgb = unpackColor(color);
        out += "\\red" + std::to_string(rgb.red) + "\\green" + std::to_string(rgb.green) +
               "\\blue" + std::to_string(rgb.blue) + ";";
    }
    return out + "}\r\n";
}

std::size_t rtfColorIndex(const std::vector<Color>& colors, Color color) {
    return static_cast<std::size_t>(std::find(colors.begin(), colors.end(), color) -
                                    colors.begin()) +
           1;
}

void appendRtfUnicode(std::string& out, char32_t cp) {
    if (cp > 0xFFFF) {
        const char32_t v = cp - 0x10000;
        appendRtfUnicode(out, 0xD800 + (v >> 10));
        appendRtfUnicode(out, 0xDC00 + (v & 0x3FF));
        return;
    }
    // RTF takes the code unit as a signed 16-bit number.
    const int signedUnit = cp > 0x7FFF ? static_cast<int>(cp) - 0x10000 : static_cast<int>(cp);
    out += "\\u" + std::to_string(signedUnit) + "?";
}

// Control words are ended by a space only where a letter or digit could
// follow; \uN? needs none because of its fallback character.
std::string rtfEscape(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = nextCodePoint(text, pos);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20) {
            // Other control characters, line breaks among them, are dropped, so one entry stays
            // one paragraph.
            continue;
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            appendRtfUnicode(out, cp);
        }
    }
    return out;
}

// Each row carries a definition for its own cell count, so rows may differ in length. \pard does
// not reset the text colour, hence the explicit \cf1, needed after a red line. The last \pard
// takes the text that follows out of the table.
std::string rtfTablePart(const Table& table) {
    std::string out;
    for (const auto& row : table) {
        out += rtfRowDefinition(row.size());
        out += "\\pard\\intbl\\cf1 ";
        for (const std::string& cell : row) {
            out += rtfEscape(cell) + "\\cell\r\n";
        }
        out += "\\row\r\n";
    }
    return out + "\\pard\r\n";
}

// Cells follow the order of `columns`. A row too short for a column leaves that cell out instead
// of blank, and rtfTablePart then defines fewer cells for it.
Table columnsOf(const Table& table, const std::vector<int>& columns) {
    Table part;
    for (const std::vector<std::string>& row : table) {
        std::vector<std::string> cells;
        for (int column : columns) {
            const auto at = static_cast<std::size_t>(column);
            if (at < row.size()) {
                cells.push_back(row[at]);
            }
        }
        part.push_back(std::move(cells));
    }
    return part;
}

// Columns keep their width; a table wider than the page is written in column
// blocks that each repeat the row labels, one bare "\par" apart (a report
// line always carries its colour).
std::string rtfTable(const Table& table) {
    std::size_t columns = 0;
    for (const std::vector<std::string>& row : table) {
        columns = std::max(columns, row.size());
    }
    // Need and preferred width are both CellWidth, as rtfRowDefinition draws each cell that wide;
    // the widths in the blocks are therefore not read. The page takes 11906 - 2268 = 9638 twips:
    // five columns need 9500 and fit, six need 11400 and are split.
    const std::vector<double> need(columns, CellWidth);
    const std::vector<ColumnBlock> blocks = columnBlocks(need, CellWidth, kRtfTextWidth);
    if (blocks.size() == 1) {
        return rtfTablePart(table);
    }
    std::string out;
    for (const ColumnBlock& block : blocks) {
        // rtfTablePart returns at least its closing \pard, so `out` is empty only before the first
        // block.
        if (!out.empty()) {
            out += "\\par\r\n";
        }
        out += rtfTablePart(columnsOf(table, block.columns));
    }
    return out;
}

// ---- HTML ----

std::string htmlColor(Color color) {
    // Room for # and six digits plus the terminating zero; unpackColor keeps each channel within 0
    // to 255, so two digits are enough. clRed gives #ff0000.
    char buffer[8];
    const Rgb rgb = unpackColor(color);
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return buffer;
}

std::string htmlLine(const Entry& entry) {
    std::string out = "<div class=\"line\"";
    if (entry.color != clBlack) {
        out += " style=\"color:" + htmlColor(entry.color) + "\"";
    }
    // <br> keeps an empty line one line high also where the style sheet is ignored.
    return out + ">" + (entry.text.empty() ? "<br>" : htmlEscape(entry.text)) + "</div>\n";
}

std::string htmlTable(const Table& table) {
    // The attributes repeat the style sheet for readers that ignore it.
    std::string out = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n";
    for (const auto& row : table) {
        out += "<tr>";
        for (const std::string& cell : row) {
            out += "<td>" + htmlEscape(cell) + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

// Leaves the body element open for toHtml to close. Without the white-space rules a browser would
// collapse runs of spaces in lines and cells.
constexpr const char* kHtmlHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"ru\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>Kalmeno</title>\n"
    "<style>\n"
    "body { font-family: \"MS Sans Serif\", Tahoma, sans-serif; font-size: 10pt; }\n"
    ".line { white-space: pre-wrap; min-height: 1.2em; }\n"
    "table { border-collapse: collapse; margin: 2px 0; }\n"
    "td { border: 1px solid #000; padding: 1px 4px; min-width: 6em; white-space: pre; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

}  // namespace

// Works in one pass over the input, so the & of an entity written here is not escaped again.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = nextCodePoint(text, pos);
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                text::appendUtf8(out, cp);
        }
    }
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = nextCodePoint(text, pos);
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (cp < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(cp));
                    out += buffer;
                } else {
                    text::appendUtf8(out, cp);
                }
        }
    }
    return out + "\"";
}

std::string toText(const std::vector<Entry>& entries, bool ansiColors) {
    std::string out;
    for (const Entry& entry : entries) {
        out +=
            entry.kind == Entry::Kind::Table ? textTable(entry.table) : textLine(entry, ansiColors);
    }
    return out;
}

// Each object stays on one line of output, because jsonString turns line breaks inside a text into
// escapes. The colour is the packed number in decimal, 255 for clRed.
std::string toJsonl(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::Table) {
            out += "{\"table\":" + jsonTable(entry.table) + "}\n";
        } else {
            out += "{\"line\":" + jsonString(entry.text) +
                   ",\"color\":" + std::to_string(entry.color) + "}\n";
        }
    }
    return out;
}

std::string toRtf(const std::vector<Entry>& entries) {
    const std::vector<Color> colors = rtfColors(entries);
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset204 MS Sans Serif;}}\r\n";
    out += rtfColorTable(colors);
    // A4 with 2 cm margins, the page the tables are fitted to.
    out += "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n";
    out += "\\viewkind4\\pard\\plain\\f0\\fs20\r\n";
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::Table) {
            out += rtfTable(entry.table);
        } else {
            // \cf is written for black lines too, since the colour would otherwise carry over from
            // the line before.
            out += "\\cf" + std::to_string(rtfColorIndex(colors, entry.color)) + " " +
                   rtfEscape(entry.text) + "\\par\r\n";
        }
    }
    return out + "}\r\n";
}

std::string toHtml(const std::vector<Entry>& entries) {
    std::string out = kHtmlHead;
    for (const Entry& entry : entries) {
        out += entry.kind == Entry::Kind::Table ? htmlTable(entry.table) : htmlLine(entry);
    }
    return out + "</body>\n</html>\n";
}

}  // namespace report
