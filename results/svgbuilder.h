#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The few pieces both charts write SVG with: numbers as coordinates, escaped
// text, elements with their attributes in the order they are given.
namespace results {

// An SVG coordinate of either chart: two decimals at most, a point whatever
// the locale, no trailing zeros.
std::string svgCoordinate(double value);

// One element's start tag, its attributes in the order they are added.
class SvgElement {
public:
    explicit SvgElement(std::string_view name);

    // The value escaped for an attribute.
    SvgElement& attribute(std::string_view name, std::string_view value);
    SvgElement& attribute(std::string_view name, double coordinate);
    // Attributes already written out, each with its leading space.
    SvgElement& markup(std::string_view attributes);

    // "<name .../>", "<name ...>" and "<name ...>inner</name>" (inner as given).
    std::string empty() const;
    std::string start() const;
    std::string around(std::string_view inner) const;
    // "<name ...>text</name>", the text escaped.
    std::string withText(std::string_view text) const;

private:
    std::string name_;
    std::string tag_;  // "<name" and the attributes so far
};

// A document written top to bottom: the XML declaration and the root <svg>
// of the size given, then one line per element.
class SvgDocument {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string>>;

    // `rootAttributes` follow the size in the root's start tag.
    SvgDocument(double width, double height, const Attributes& rootAttributes = {});

    void add(const SvgElement& element);
    // The element around its text, escaped.
    void add(const SvgElement& element, std::string_view text);
    // An element with content of its own, or a group's start or end.
    void addLine(std::string_view markup);
    void open(const SvgElement& group);
    void close(std::string_view name);

    std::string finish();

private:
    std::string out_;
};

}  // namespace results
