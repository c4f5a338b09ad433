/*
 * Checks that report entries survive being written as JSON lines, HTML, RTF and plain text: the
 * output is parsed back into entries and compared with what the format is expected to keep. One
 * reader per format walks the output through a shared cursor and gives up with an empty optional
 * at the first piece it does not recognise. The expected side is prepared separately, by replacing
 * broken UTF-8, splitting lines or trimming cells. The first disagreement is returned as text; an
 * empty string means none was found.
 */
#include "fuzz/writersagreement.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "report/writers.h"
#include "text/utf8.h"

namespace fuzz {

namespace {

using report::Entry;
using report::Table;
using text::appendUtf8;

// ---- shared ----

// The text as the escaping writers see it: every byte that starts no valid
// UTF-8 sequence becomes U+FFFD. With `rtf`, control characters other than
// the tab are dropped, as RTF has no way to write them.
std::string normalised(std::string_view text, bool rtf) {
    std::string out;
    // An invalid byte advances by one, so the bytes after it are judged afresh: E2 82 at the end
    // of the text lacks its third byte and gives two U+FFFD, one for each byte.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        // The lead byte's payload bits, to which every continuation byte adds six: D0 B0 gives
        // 0x10, then 0x10 << 6 | 0x30 = 0x430. With length 0 the value is meaningless and replaced
        // below.
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            if (pos + k >= text.size() ||
                (static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
        }
        // Smallest code point that needs each length, indexed by that length. C0 80 decodes to 0,
        // below the 0x80 of two-byte sequences, so it is refused as overlong. Index 0 is never
        // read, because the length test comes first.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length == 0 || cp < kSmallest[length] || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = 0xFFFD;
            length = 1;
        }
        pos += length;
        if (!(rtf && cp < 0x20 && cp != '\t')) {
            appendUtf8(out, cp);
        }
    }
    return out;
}

std::vector<Entry> normalisedEntries(const std::vector<Entry>& entries, bool rtf) {
    std::vector<Entry> out = entries;
    for (Entry& entry : out) {
        entry.text = normalised(entry.text, rtf);
        for (auto& row : entry.table) {
            for (std::string& cell : row) {
                cell = normalised(cell, rtf);
            }
        }
    }
    return out;
}

// Reads the output from the front; every read checks and consumes.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    // Consumes nothing on a mismatch, so a reader can try one alternative after another at the
    // same position. Near the end substr() yields a shorter piece, which simply compares unequal.
    bool take(std::string_view expected) {
        if (rest_.substr(0, expected.size()) != expected) {
            return false;
        }
        rest_.remove_prefix(expected.size());
        return true;
    }
    bool at(std::string_view expected) const {
        return rest_.substr(0, expected.size()) == expected;
    }
    bool atEnd() const { return rest_.empty(); }
    // Needs unread text, as front() of an empty view is undefined; callers test atEnd() first.
    char next() {
        const char c = rest_.front();
        rest_.remove_prefix(1);
        return c;
    }
    // An optional minus sign and decimal digits; no digit at all, as in a lone '-', gives nullopt
    // and leaves the position alone.
    std::optional<long> integer() {
        std::size_t length = rest_.empty() || rest_[0] != '-' ? 0 : 1;
        while (length < rest_.size() && rest_[length] >= '0' && rest_[length] <= '9') {
            ++length;
        }
        if (length == 0 || (length == 1 && rest_[0] == '-')) {
            return std::nullopt;
        }
        const long value = std::strtol(std::string(rest_.substr(0, length)).c_str(), nullptr, 10);
        rest_.remove_prefix(length);
        return value;
    }
    // Up to (not including) `end`, which is consumed.
    std::optional<std::string_view> until(std::string_view end) {
        const std::size_t found = rest_.find(end);
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view head = rest_.substr(0, found);
        rest_.remove_prefix(found + end.size());
        return head;
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Colour counts only for lines. Without compareColor two lines agree when both are black or both
// are not, which is all the plain text can show.
bool sameEntry(const Entry& a, const Entry& b, bool compareColor) {
    if (a.kind != b.kind) {
        return false;
    }
    if (a.kind == Entry::Kind::Table) {
        return a.table == b.table;
    }
    return a.text == b.text &&
           (compareColor ? a.color == b.color
                         : (a.color == report::clBlack) == (b.color == report::clBlack));
}

std::string describe(const Entry& entry) {
    if (entry.kind == Entry::Kind::Line) {
        return "line '" + entry.text + "' colour " + std::to_string(entry.color);
    }
    std::string out = "table";
    for (const auto& row : entry.table) {
        out += " [";
        for (const std::string& cell : row) {
            out += "'" + cell + "'";
        }
        out += "]";
    }
    return out;
}

// An empty optional means the reader gave up. The counts are compared before the entries, so the
// loop can index both vectors with the same k.
std::string compare(std::string_view format, const std::vector<Entry>& expected,
                    const std::optional<std::vector<Entry>>& read, bool compareColor) {
    if (!read) {
        return std::string(format) + ": the output does not read back";
    }
    if (read->size() != expected.size()) {
        return std::string(format) + ": " + std::to_string(read->size()) + " entries read, " +
               std::to_string(expected.size()) + " written";
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (!sameEntry(expected[k], (*read)[k], compareColor)) {
            return std::string(format) + ": entry " + std::to_string(k) + " reads back as " +
                   describe((*read)[k]) + ", written " + describe(expected[k]);
        }
    }
    return {};
}

Entry lineEntry(std::string text, report::Color color) {
    Entry entry;
    entry.text = std::move(text);
    entry.color = color;
    return entry;
}

Entry tableEntry(Table table) {
    Entry entry;
    entry.kind = Entry::Kind::Table;
    entry.table = std::move(table);
    return entry;
}

// ---- JSON lines ----

std::optional<std::string> jsonString(Cursor& in) {
    if (!in.take("\"")) {
        return std::nullopt;
    }
    std::string out;
    while (!in.atEnd()) {
        const char c = in.next();
        if (c == '"') {
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (in.atEnd()) {
            return std::nullopt;
        }
        const char e = in.next();
        static constexpr std::string_view kEscaped = "\"\\/bfnrt";
        static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
        // The two arrays match by position: 'n' is found at index 5 of the first, and index 5 of
        // the second is the line feed.
        if (const std::size_t k = kEscaped.find(e); k != std::string_view::npos) {
            out += kMeant[k];
        } else if (e == 'u' && in.rest().size() >= 4) {
            const std::string hex(in.rest().substr(0, 4));
            in.take(hex);
            appendUtf8(out, static_cast<char32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Table> jsonTable(Cursor& in) {
    Table table;
    if (!in.take("[")) {
        return std::nullopt;
    }
    while (!in.take("]")) {
        // A comma is demanded before every row but the first, and likewise for cells below, so
        // '[[],[]]' reads as two empty rows while '[[],]' fails at the missing bracket.
        if (!table.empty() && !in.take(",")) {
            return std::nullopt;
        }
        if (!in.take("[")) {
            return std::nullopt;
        }
        table.emplace_back();
        while (!in.take("]")) {
            if (!table.back().empty() && !in.take(",")) {
                return std::nullopt;
            }
            auto cell = jsonString(in);
            if (!cell) {
                return std::nullopt;
            }
            table.back().push_back(std::move(*cell));
        }
    }
    return table;
}

std::optional<std::vector<Entry>> readJsonl(std::string_view out) {
    std::vector<Entry> entries;
    Cursor in(out);
    while (!in.atEnd()) {
        if (in.take("{\"line\":")) {
            auto text = jsonString(in);
            std::optional<long> color;
            // The order of the tests is the order of the text, as each one consumes its part. The
            // last asks whether a number was read, not what it is, so a colour of 0 passes.
            if (!text || !in.take(",\"color\":") || !(color = in.integer())) {
                return std::nullopt;
            }
            entries.push_back(lineEntry(std::move(*text), static_cast<report::Color>(*color)));
        } else if (in.take("{\"table\":")) {
            auto table = jsonTable(in);
            if (!table) {
                return std::nullopt;
            }
            entries.push_back(tableEntry(std::move(*table)));
        } else {
            return std::nullopt;
        }
        if (!in.take("}\n")) {
            return std::nullopt;
        }
    }
    return entries;
}

// ---- HTML ----

std::string htmlUnescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    // One pass from left to right that never rereads what it has replaced: '&amp;lt;' becomes
    // '&lt;' and not '<'. An ampersand that starts none of the known entities is copied as it
    // stands.
    for (std::size_t pos = 0; pos < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(pos, entity.size()) == entity) {
                out += c;
                pos += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[pos++];
        }
    }
    return out;
}

// A line without a style attribute is black; nullopt means a style that is present but malformed.
std::optional<report::Color> htmlColor(Cursor& in) {
    if (!in.take(" style=\"color:#")) {
        return report::clBlack;
    }
    auto hex = in.until("\"");
    if (!hex || hex->size() != 6) {
        return std::nullopt;
    }
    const auto rgb = std::strtoul(std::string(*hex).c_str(), nullptr, 16);
    // HTML puts red in the highest byte and report::Color in the lowest, so the outer bytes change
    // places and green stays: c08040 becomes 0x4080C0.
    return static_cast<report::Color>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

std::optional<Table> htmlTable(Cursor& in) {
    Table table;
    while (in.take("<tr>")) {
        table.emplace_back();
        while (in.take("<td>")) {
            auto cell = in.until("</td>");
            if (!cell) {
                return std::nullopt;
            }
            table.back().push_back(htmlUnescaped(*cell));
        }
        if (!in.take("</tr>\n")) {
            return std::nullopt;
        }
    }
    return in.take("</table>\n") ? std::optional<Table>(std::move(table)) : std::nullopt;
}

std::optional<std::vector<Entry>> readHtml(std::string_view out) {
    Cursor in(out);
    if (!in.until("<body>\n")) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    while (!in.take("</body>\n</html>\n")) {
        if (in.take("<div class=\"line\"")) {
            const auto color = htmlColor(in);
            std::optional<std::string_view> text;
            if (!color || !in.take(">") || !(text = in.until("</div>\n"))) {
                return std::nullopt;
            }
            // A bare '<br>' stands for an empty line. It is tested before unescaping, so a text of
            // '<br>' written with entities still reads as text.
            entries.push_back(lineEntry(*text == "<br>" ? "" : htmlUnescaped(*text), *color));
        } else if (in.until(">\n") && !in.atEnd()) {
            // The opening tag has been stepped over whatever its attributes are. Anything else
            // ending in '>' also gets here, and htmlTable() refuses it unless rows or the closing
            // tag follow.
            auto table = htmlTable(in);
            if (!table) {
                return std::nullopt;
            }
            entries.push_back(tableEntry(std::move(*table)));
        } else {
            return std::nullopt;
        }
    }
    return in.atEnd() ? std::optional<std::vector<Entry>>(std::move(entries)) : std::nullopt;
}

// ---- RTF ----

// Escaped text up to the next control word other than \tab and \uN, which
// is left unread.
std::optional<std::string> rtfText(Cursor& in) {
    std::string out;
    std::u16string pendingHigh;
    while (!in.atEnd()) {
        // The escapes are tried before the bare backslash test further down, which would otherwise
        // take them for the next control word and end the text.
        if (in.take("\\\\")) {
            out += '\\';
        } else if (in.take("\\{")) {
            out += '{';
        } else if (in.take("\\}")) {
            out += '}';
        } else if (in.take("\\tab ")) {
            out += '\t';
        } else if (in.take("\\u")) {
            const auto unit = in.integer();
            if (!unit || !in.take("?")) {
                return std::nullopt;
            }
            // RTF writes units above 0x7FFF as negative numbers; adding 0x10000 brings them back:
            // -10179 becomes 0xD83D.
            const auto u = static_cast<char16_t>(*unit < 0 ? *unit + 0x10000 : *unit);
            if (u >= 0xD800 && u <= 0xDBFF) {
                pendingHigh = std::u16string(1, u);
                continue;
            }
            if (u >= 0xDC00 && u <= 0xDFFF && !pendingHigh.empty()) {
                // Each half carries ten bits: after D83D, DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((static_cast<char32_t>(pendingHigh[0]) - 0xD800) << 10) +
                                    (u - 0xDC00));
            } else {
                appendUtf8(out, u);
            }
            pendingHigh.clear();
        } else if (in.at("\\")) {
            // The normal end. The caller checks that the control word is the one it expects;
            // running out of output instead is a failure.
            return out;
        } else {
            out += in.next();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<report::Color>> rtfColors(Cursor& in) {
    // Taking the first semicolon along skips the default colour, so colors[0] is the table's
    // number 1.
    if (!in.until("{\\colortbl;")) {
        return std::nullopt;
    }
    std::vector<report::Color> colors;
    while (in.take("\\red")) {
        const auto red = in.integer();
        std::optional<long> green;
        std::optional<long> blue;
        if (!red || !in.take("\\green") || !(green = in.integer()) || !in.take("\\blue") ||
            !(blue = in.integer()) || !in.take(";")) {
            return std::nullopt;
        }
        colors.push_back(static_cast<report::Color>(*red | (*green << 8) | (*blue << 16)));
    }
    return in.take("}\r\n") ? std::optional(colors) : std::nullopt;
}

std::optional<Table> rtfTable(Cursor& in) {
    Table table;
    while (in.take("\\trowd")) {
        if (!in.until("\\pard\\intbl\\cf1 ")) {
            return std::nullopt;
        }
        table.emplace_back();
        // The row end is tested before each cell, because rtfText() would stop at \row at once and
        // return an empty string that no \cell follows.
        while (!in.take("\\row\r\n")) {
            auto cell = rtfText(in);
            if (!cell || !in.take("\\cell\r\n")) {
                return std::nullopt;
            }
            table.back().push_back(std::move(*cell));
        }
    }
    return in.take("\\pard\r\n") ? std::optional<Table>(std::move(table)) : std::nullopt;
}

// A wide table comes in column blocks, each with the row labels again,
// separated by a bare \par; the reader joins them back into one table.
std::optional<Table> rtfWideTable(Cursor& in) {
    auto table = rtfTable(in);
    // A line entry starts with \cf, so a \par directly after a table can only announce another
    // block.
    while (table && in.take("\\par\r\n")) {
        const auto part = rtfTable(in);
        if (!part || part->size() != table->size()) {
            return std::nullopt;
        }
        for (std::size_t row = 0; row < table->size(); ++row) {
            const auto& cells = (*part)[row];
            // The repeated label must equal the first cell already held, and it is left out when
            // joining: 'a b' and 'a c' make 'a b c'.
            if (cells.empty() || (*table)[row].empty() || cells.front() != (*table)[row].front()) {
                return std::nullopt;
            }
            (*table)[row].insert((*table)[row].end(), cells.begin() + 1, cells.end());
        }
    }
    return table;
}

std::optional<std::vector<Entry>> readRtf(std::string_view out) {
    Cursor in(out);
    const auto colors = rtfColors(in);
    if (!colors ||
        !in.take("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n") ||
        !in.take("\\viewkind4\\pard\\plain\\f0\\fs20\r\n")) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    while (!in.take("}\r\n")) {
        if (in.take("\\cf")) {
            const auto index = in.integer();
            // Colour numbers start at 1, so 0 and numbers past the table are refused before the
            // lookup with index - 1.
            if (!index || *index < 1 || static_cast<std::size_t>(*index) > colors->size() ||
                !in.take(" ")) {
                return std::nullopt;
            }
            auto text = rtfText(in);
            if (!text || !in.take("\\par\r\n")) {
                return std::nullopt;
            }
            entries.push_back(
                lineEntry(std::move(*text), (*colors)[static_cast<std::size_t>(*index - 1)]));
        } else if (in.at("\\trowd")) {
            auto table = rtfWideTable(in);
            if (!table) {
                return std::nullopt;
            }
            entries.push_back(tableEntry(std::move(*table)));
        } else {
            return std::nullopt;
        }
    }
    return in.atEnd() ? std::optional<std::vector<Entry>>(std::move(entries)) : std::nullopt;
}

// ---- plain text ----

// A line entry holding line breaks prints as several lines.
std::vector<Entry> textEntries(const std::vector<Entry>& entries) {
    std::vector<Entry> out;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::Table) {
            out.push_back(entry);
            continue;
        }
        std::size_t begin = 0;
        // Every break closes one entry and the rest makes a last one: 'a\n' gives 'a' and an empty
        // line, and an empty text still gives one line.
        for (std::size_t end; (end = entry.text.find('\n', begin)) != std::string::npos;
             begin = end + 1) {
            out.push_back(lineEntry(entry.text.substr(begin, end - begin), entry.color));
        }
        out.push_back(lineEntry(entry.text.substr(begin), entry.color));
    }
    // An empty line prints no colour.
    for (Entry& entry : out) {
        if (entry.kind == Entry::Kind::Line && entry.text.empty()) {
            entry.color = report::clBlack;
        }
    }
    return out;
}

// Guarantees a '+' at the end, on which the column search in textTable() relies.
bool isRule(std::string_view line) {
    return line.size() >= 2 && line.front() == '+' && line.back() == '+' &&
           line.find_first_not_of("+-") == std::string_view::npos;
}

std::string rightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// A drawn table: a rule, the rows, a rule under the first row, a rule at the
// end. Cells are told apart by the columns of the rule, when every row is
// ASCII; the trailing blanks of a cell are padding.
std::optional<Table> textTable(Cursor& in, std::string_view rule) {
    Table table;
    while (in.at("|")) {
        auto row = in.until("\n");
        if (!row) {
            return std::nullopt;
        }
        std::vector<std::string> cells;
        std::size_t pos = 1;
        // k walks the rule and pos the row, both one past a border. With the rule '+----+---+' and
        // the row '| ab | c |' the first width is 4, the cell is the 3 characters from index 2,
        // 'ab' once trimmed, and both move on to 6, where width 3 yields 'c'.
        for (std::size_t k = 1; k < rule.size() && pos <= row->size(); ++k) {
            const std::size_t width = rule.find('+', k) - k;
            if (pos + width > row->size()) {
                return std::nullopt;
            }
            cells.push_back(rightTrimmed(std::string(row->substr(pos + 1, width - 1))));
            pos += width + 1;
            k += width;
        }
        table.push_back(std::move(cells));
        if (!in.at("|")) {
            // A line that is no row must repeat the opening rule exactly. If rows follow, it was
            // the one under the first row and the loop goes on; otherwise it closed the table.
            auto next = in.until("\n");
            if (!next || *next != rule) {
                return std::nullopt;
            }
        }
    }
    return table;
}

// Applied to the expected side, as the reader cannot tell a cell's own trailing blanks from
// padding.
std::vector<Entry> trimmedTables(std::vector<Entry> entries) {
    for (Entry& entry : entries) {
        for (auto& row : entry.table) {
            for (std::string& cell : row) {
                cell = rightTrimmed(cell);
            }
        }
    }
    return entries;
}

std::optional<std::vector<Entry>> readText(std::string_view out,
                                           const std::vector<Entry>& expected) {
    static constexpr std::string_view kRed = "\x1b[31m";
    static constexpr std::string_view kPlain = "\x1b[0m";
    Cursor in(out);
    std::vector<Entry> entries;
    // Plain text does not mark what is a line and what a table, so the expected entries say what
    // to look for. Only their number and kind are used; texts and cells come from the output, so
    // differences still reach compare().
    for (const Entry& entry : expected) {
        auto line = in.until("\n");
        if (!line) {
            return std::nullopt;
        }
        // A line that merely looks like a border is read as a line.
        if (entry.kind == Entry::Kind::Table && isRule(*line)) {
            auto table = textTable(in, *line);
            if (!table) {
                return std::nullopt;
            }
            entries.push_back(tableEntry(std::move(*table)));
        } else if (line->size() >= kRed.size() + kPlain.size() && line->starts_with(kRed) &&
                   line->ends_with(kPlain)) {
            line->remove_prefix(kRed.size());
            line->remove_suffix(kPlain.size());
            entries.push_back(lineEntry(std::string(*line), report::clRed));
        } else {
            entries.push_back(lineEntry(std::string(*line), report::clBlack));
        }
    }
    return in.atEnd() ? std::optional<std::vector<Entry>>(std::move(entries)) : std::nullopt;
}

// Looks at table cells only, as lines need no columns. A tab also gives false, though it is ASCII.
bool isAscii(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        for (const auto& row : entry.table) {
            for (const std::string& cell : row) {
                for (const char c : cell) {
                    if (static_cast<unsigned char>(c) >= 0x80 || c == '\t') {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

std::string writersDisagreement(const std::vector<Entry>& entries) {
    // The writers get the raw entries; only the expected side is normalised, so the replacement of
    // broken bytes is itself put to the test.
    const std::vector<Entry> escaped = normalisedEntries(entries, false);
    if (std::string fault = compare("jsonl", escaped, readJsonl(report::toJsonl(entries)), true);
        !fault.empty()) {
        return fault;
    }
    if (std::string fault = compare("html", escaped, readHtml(report::toHtml(entries)), true);
        !fault.empty()) {
        return fault;
    }
    if (std::string fault =
            compare("rtf", normalisedEntries(entries, true), readRtf(report::toRtf(entries)), true);
        !fault.empty()) {
        return fault;
    }
    // Plain text pads cells to the widest by counting characters, so its
    // columns are read back only where every cell is ASCII.
    if (!isAscii(entries)) {
        return {};
    }
    // Built from the raw entries, so the bytes of a line, invalid UTF-8 included, are expected to
    // come out unchanged.
    const std::vector<Entry> lines = trimmedTables(textEntries(entries));
    return compare("text", lines, readText(report::toText(entries, true), lines), false);
}

}  // namespace fuzz
