/*
 * Builds an .odt file in memory: the report becomes the XML of content.xml, which is packed with a
 * media type and a manifest into an uncompressed ZIP archive. odtPackage feeds the entries in
 * order to a ContentWriter, which collects body text and the styles it uses side by side. Only
 * after the last entry is the document put together and passed to storedZip. That function writes
 * the files one after another while building the directory that ends the archive.
 */
#include "reportdoc/odtpackage.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <cstdio>
#include <set>

namespace reportdoc {

namespace {

constexpr double kPointsPerPixel = 0.75;

// The usual table-driven CRC-32: the table holds the result of eight shift steps for each byte
// value and is built on the first call. Empty data gives 0, as the final inversion undoes the
// starting value.
std::uint32_t crc32Of(const QByteArray& data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : data) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

// ZIP numbers are stored low byte first, whatever the machine's own order: put32 writes 0x04034b50
// as the bytes 50 4B 03 04.
void put16(QByteArray& out, unsigned value) {
    out.append(static_cast<char>(value & 0xFFU));
    out.append(static_cast<char>((value >> 8) & 0xFFU));
}

void put32(QByteArray& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16);
}

// The fields a local header and a central directory entry share, from the
// version needed on.
void putCommon(QByteArray& out, const ZipEntry& entry, std::uint32_t crc) {
    put16(out, 20);      // version needed: 2.0
    put16(out, 0);       // flags
    put16(out, 0);       // stored
    // A constant time and date make equal entries give equal bytes. In 0x0021 the low five bits
    // are day 1, the next four month 1, and the year above them is 0, counted from 1980.
    put16(out, 0);       // time 00:00
    put16(out, 0x0021);  // date 1980-01-01
    put32(out, crc);
    // Compressed and uncompressed size, equal because the data is stored as it is.
    put32(out, static_cast<std::uint32_t>(entry.data.size()));
    put32(out, static_cast<std::uint32_t>(entry.data.size()));
    put16(out, static_cast<unsigned>(entry.name.size()));
    put16(out, 0);  // extra field
}

// Six digits without a #, since the result also serves as part of a style name: clRed gives
// ff0000, used in Pff0000 and #ff0000.
std::string hexColor(report::Color color) {
    const report::Rgb rgb = report::unpackColor(color);
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// 96 pixels and 72 points both make an inch, hence the factor 0.75: 100 pixels give 75.000pt.
std::string points(double pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3fpt", pixels * kPointsPerPixel);
    return text;
}

// Text for a paragraph: XML escaped, runs of spaces kept, control
// characters (no XML character) left out.
std::string odfText(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            std::size_t end = i;
            while (end < text.size() && text[end] == ' ') {
                ++end;
            }
            // Readers collapse a run of spaces to one and drop it at the start of a paragraph. So
            // inside the text the first space is written plainly and the rest counted in text:s,
            // while a leading run is counted whole: three spaces give a count of 2 after a letter
            // and 3 at the start.
            const std::size_t run = end - i;
            const std::size_t kept = i == 0 ? run : run - 1;
            if (i > 0) {
                out += ' ';
            }
            if (kept > 0) {
                out += "<text:s text:c=\"" + std::to_string(kept) + "\"/>";
            }
            i = end;
            continue;
        }
        switch (c) {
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
            case '\t':
                out += "<text:tab/>";
                break;
            default:
                // The cast keeps UTF-8 bytes from 0x80 up; as a signed char they would be negative
                // and dropped as control characters.
                if (static_cast<unsigned char>(c) >= 0x20) {
                    out += c;
                }
        }
        ++i;
    }
    return out;
}

// Collects content.xml in separate buffers, because the styles have to stand before the body but
// are known only once the body has been written. Call line and table in report order, then
// document, which covers just what was added before it.
class ContentWriter {
public:
    ContentWriter(TableLayout (*layoutOf)(const report::Table&), double cellPadding)
        : layoutOf_(layoutOf), cellPadding_(cellPadding) {}

    void line(const report::Entry& entry) { paragraph(entry.text, entry.color); }

    // layoutOf_ decides how many parts the table gets; with no blocks nothing is written.
    void table(const report::Table& table) {
        const TableLayout blocks = layoutOf_(table);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i > 0) {
                // One empty line between the parts of a split table.
                paragraph("", report::clBlack);
            }
            part(table, blocks[i]);
        }
    }

    QByteArray document() const {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content"
            " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
            " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
            " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
            " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
            " office:version=\"1.2\">\n<office:automatic-styles>\n";
        for (const std::string& color : colors_) {
            xml += "<style:style style:name=\"P" + color +
                   "\" style:family=\"paragraph\"><style:paragraph-properties"
                   " fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\"/><style:text-properties"
                   " fo:color=\"#" +
                   color +
                   "\" fo:font-family=\"'MS Sans Serif'\" fo:font-size=\"10pt\"/></style:style>\n";
        }
        xml +=
            "<style:style style:name=\"Cell\" style:family=\"table-cell\">"
            "<style:table-cell-properties fo:border=\"0.75pt solid #000000\" fo:padding=\"" +
            points(cellPadding_) + "\"/></style:style>\n";
        xml += styles_;
        xml += "</office:automatic-styles>\n<office:body><office:text>\n";
        xml += body_;
        xml += "</office:text></office:body></office:document-content>\n";
        return QByteArray::fromStdString(xml);
    }

private:
    void paragraph(const std::string& text, report::Color color) {
        const std::string name = hexColor(color);
        // Noting the colour wherever its style is named ensures that document defines that style,
        // once per colour however many lines use it.
        colors_.insert(name);
        body_ += "<text:p text:style-name=\"P" + name + "\">" + odfText(text) + "</text:p>\n";
    }

    void part(const report::Table& table, const report::ColumnBlock& block) {
        // The counter runs over blocks, not tables, so each part of a split table has its own name
        // and styles: T1 with columns T1.0, T1.1, then T2.
        const std::string name = "T" + std::to_string(++tables_);
        double width = 0;
        for (const double column : block.widths) {
            width += column;
        }
        styles_ += "<style:style style:name=\"" + name +
                   "\" style:family=\"table\"><style:table-properties style:width=\"" +
                   points(width) +
                   "\" table:align=\"left\" table:border-model=\"collapsing\"/></style:style>\n";
        body_ += "<table:table table:name=\"" + name + "\" table:style-name=\"" + name + "\">\n";
        // Columns are declared from the widths but cells are written from block.columns, so both
        // lists must have the same length.
        for (std::size_t c = 0; c < block.widths.size(); ++c) {
            const std::string column = name + "." + std::to_string(c);
            styles_ += "<style:style style:name=\"" + column +
                       "\" style:family=\"table-column\"><style:table-column-properties"
                       " style:column-width=\"" +
                       points(block.widths[c]) + "\"/></style:style>\n";
            body_ += "<table:table-column table:style-name=\"" + column + "\"/>\n";
        }
        // Cells name the black style without going through paragraph, so it is noted here; a
        // report of red lines and a table would otherwise lack it.
        colors_.insert(hexColor(report::clBlack));
        for (const std::vector<std::string>& row : table) {
            body_ += "<table:table-row>";
            for (const int column : block.columns) {
                const auto at = static_cast<std::size_t>(column);
                // A short row is filled with empty cells, so each row has as many cells as the
                // block has columns.
                const std::string text = at < row.size() ? row[at] : std::string();
                body_ +=
                    "<table:table-cell table:style-name=\"Cell\" office:value-type=\"string\">"
                    "<text:p text:style-name=\"P" +
                    hexColor(report::clBlack) + "\">" + odfText(text) +
                    "</text:p></table:table-cell>";
            }
            body_ += "</table:table-row>\n";
        }
        body_ += "</table:table>\n";
    }

    TableLayout (*layoutOf_)(const report::Table&);
    double cellPadding_;
    std::set<std::string> colors_;
    std::string styles_;
    std::string body_;
    int tables_ = 0;
};

// Lists the package itself and content.xml; a further content file added in odtPackage needs an
// entry here too.
const char* const kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
    " manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\""
    " manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

}  // namespace

QByteArray storedZip(const std::vector<ZipEntry>& entries) {
    QByteArray out;
    QByteArray directory;
    for (const ZipEntry& entry : entries) {
        const std::uint32_t crc = crc32Of(entry.data);
        // Taken before the local header is appended, as the directory must point at the header's
        // first byte. In an .odt the mimetype entry is at 0 and takes 30 bytes of header, 8 of
        // name and 39 of data, so content.xml starts at 77.
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50U);
        putCommon(out, entry, crc);
        out.append(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        out.append(entry.data);
        put32(directory, 0x02014b50U);
        put16(directory, 20);  // made by: 2.0
        putCommon(directory, entry, crc);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory.append(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
    }
    // Must be read before the directory is appended, since the end record gives the place where
    // the directory begins.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.append(directory);
    put32(out, 0x06054b50U);
    // This disk and the disk holding the directory, both 0 for an archive in one piece; the entry
    // count is likewise given twice, for this disk and in total.
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

QByteArray odtPackage(const std::vector<report::Entry>& entries,
                      TableLayout (*layoutOf)(const report::Table& table), double cellPadding) {
    ContentWriter content(layoutOf, cellPadding);
    for (const report::Entry& entry : entries) {
        if (entry.kind == report::Entry::Kind::Table) {
            content.table(entry.table);
        } else {
            content.line(entry);
        }
    }
    // The media type comes first and stored, so that it can be read at a
    // fixed place.
    return storedZip({{"mimetype", QByteArray("application/vnd.oasis.opendocument.text")},
                      {"content.xml", content.document()},
                      {"META-INF/manifest.xml", QByteArray(kManifest)}});
}

}  // namespace reportdoc
