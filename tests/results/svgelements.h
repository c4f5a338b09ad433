// The elements of a chart's SVG as plain records, so that a test can state
// where a bar, a line or a label must be.
#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace svgtest {

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;   // the characters directly inside
    std::string group;  // the class of the innermost enclosing <g>

    // The attribute's text ("#text": the element's text); "" when the
    // element has none.
    std::string at(const std::string& attribute) const {
        if (attribute == "#text") {
            return text;
        }
        const auto found = attributes.find(attribute);
        return found == attributes.end() ? std::string() : found->second;
    }
};

inline std::vector<Element> elements(const std::string& svg) {
    std::vector<Element> all;
    std::vector<std::size_t> open;        // indices into `all`
    std::vector<std::string> groups{""};  // the class of each open <g>
    QXmlStreamReader xml(QString::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Element e;
            e.name = xml.name().toString().toStdString();
            for (const auto& attribute : xml.attributes()) {
                e.attributes[attribute.name().toString().toStdString()] =
                    attribute.value().toString().toStdString();
            }
            e.group = groups.back();
            if (e.name == "g") {
                groups.push_back(e.at("class"));
            }
            open.push_back(all.size());
            all.push_back(e);
        } else if (xml.isEndElement()) {
            if (all[open.back()].name == "g") {
                groups.pop_back();
            }
            open.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.empty()) {
            all[open.back()].text += xml.text().toString().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return all;
}

// For every element `keep` accepts, its `attributes` joined by spaces:
// "150 56 190".
inline std::vector<std::string> rows(const std::vector<Element>& all,
                                     const std::function<bool(const Element&)>& keep,
                                     std::initializer_list<const char*> attributes) {
    std::vector<std::string> out;
    for (const Element& e : all) {
        if (!keep(e)) {
            continue;
        }
        std::string row;
        for (const char* attribute : attributes) {
            row += (row.empty() ? "" : " ") + e.at(attribute);
        }
        out.push_back(row);
    }
    return out;
}

// Elements named `name`, of class `cls` ("" for any), in group `group`
// ("" for any).
inline std::function<bool(const Element&)> named(const std::string& name,
                                                 const std::string& cls = "",
                                                 const std::string& group = "") {
    return [=](const Element& e) {
        return e.name == name && (cls.empty() || e.at("class") == cls) &&
               (group.empty() || e.group == group);
    };
}

}  // namespace svgtest
