/*
 * Turns single values into JSON text and joins texts that are already JSON into objects and
 * arrays, so a nested result is built from the inside out.
 */
#include "results/jsonbuild.h"

#include <charconv>
#include <cmath>

#include "report/writers.h"

namespace results::json {

std::string number(long double value) {
    const auto d = static_cast<double>(value);
    if (!std::isfinite(d)) {
        return "null";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

std::string text(const std::string& value) {
    return report::jsonString(value);
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

std::string object(Members members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        // The size passes 1 once a member is in, which puts the comma before each member but the
        // first; the key goes in unescaped.
        out += (out.size() > 1 ? ", \"" : "\"") + std::string(key) + "\": " + value;
    }
    return out + "}";
}

std::string array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        out += (out.size() > 1 ? ", " : "") + item;
    }
    return out + "]";
}

}  // namespace results::json
