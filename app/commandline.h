#pragma once

#include <optional>

// "--help" and "--version" are answered before the toolkit starts, so that
// they work without a display (manual pages are made from them at build
// time). Returns the exit status when one of them was given.
std::optional<int> answerInformationOption(int argc, char** argv);
