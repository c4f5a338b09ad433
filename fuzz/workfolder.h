#pragma once

#include <string>

namespace fuzz {

// One folder for the whole run, in memory where the system has one, so that
// the checks' saves touch no disk; removed when the program ends. Empty when
// none could be made.
const std::string& workFolder();

}  // namespace fuzz
