/*
 * Builds SVG text by appending to strings, without keeping a tree of elements. An element grows
 * its start tag through chained calls and hands it out self-closed, open or wrapped around
 * content, and the document adds that markup to its buffer line by line. The constructor opens the
 * root tag and finish closes it, so finish comes once and last: it moves the buffer out to the
 * caller.
 */
#include "results/svgbuilder.h"

#include <array>
#include <charconv>
#include <cmath>

#include "report/writers.h"

namespace results {

std::string svgCoordinate(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::round(value * 100) / 100, std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    // With two fixed decimals a finite value has a point, which stops the trimming before the
    // whole part: 100 goes from "100.00" to "100." and then "100", while 12.5 ends as "12.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// tag_ is built from name_, so name_ has to stay declared before it in the class.
SvgElement::SvgElement(std::string_view name) : name_(name), tag_("<" + name_) {}

SvgElement& SvgElement::attribute(std::string_view name, std::string_view value) {
    tag_ += ' ';
    tag_ += name;
    tag_ += "=\"" + report::htmlEscape(value) + '"';
    return *this;
}

SvgElement& SvgElement::attribute(std::string_view name, double coordinate) {
    return attribute(name, svgCoordinate(coordinate));
}

SvgElement& SvgElement::markup(std::string_view attributes) {
    // Nothing is escaped here, so values holding quotes or angle brackets must come already
    // escaped.
    tag_ += attributes;
    return *this;
}

std::string SvgElement::empty() const {
    return tag_ + "/>";
}

std::string SvgElement::start() const {
    return tag_ + ">";
}

std::string SvgElement::around(std::string_view inner) const {
    return start() + std::string(inner) + "</" + name_ + ">";
}

std::string SvgElement::withText(std::string_view text) const {
    return around(report::htmlEscape(text));
}

SvgDocument::SvgDocument(double width, double height, const Attributes& rootAttributes) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    SvgElement root("svg");
    root.attribute("xmlns", "http://www.w3.org/2000/svg")
        .attribute("version", "1.1")
        .attribute("width", width)
        .attribute("height", height)
        .attribute("viewBox", "0 0 " + svgCoordinate(width) + " " + svgCoordinate(height));
    for (const auto& [name, value] : rootAttributes) {
        root.attribute(name, value);
    }
    open(root);
}

void SvgDocument::add(const SvgElement& element) {
    addLine(element.empty());
}

void SvgDocument::add(const SvgElement& element, std::string_view text) {
    addLine(element.withText(text));
}

void SvgDocument::addLine(std::string_view markup) {
    out_ += markup;
    out_ += '\n';
}

void SvgDocument::open(const SvgElement& group) {
    addLine(group.start());
}

void SvgDocument::close(std::string_view name) {
    addLine("</" + std::string(name) + ">");
}

std::string SvgDocument::finish() {
    close("svg");
    return std::move(out_);
}

}  // namespace results
