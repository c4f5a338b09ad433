#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Small pieces the JSON outputs are put together from, one value at a time.
namespace results::json {

// The shortest text that reads back as the same double; a value no JSON
// number can hold is null.
std::string number(long double value);
std::string text(const std::string& value);
std::string boolean(bool value);

using Members = std::initializer_list<std::pair<const char*, std::string>>;
std::string object(Members members);
std::string array(const std::vector<std::string>& items);

}  // namespace results::json
