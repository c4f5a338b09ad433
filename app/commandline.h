#pragma once

#include <optional>
#include <string>

// "--help" and "--version" are answered before the toolkit starts, so that
// they work without a display (manual pages are made from them at build
// time). Returns the exit status when one of them was given.
std::optional<int> answerInformationOption(int argc, char** argv);

// What the window is started with: `kalmeno [--decimal-separator SEP]
// [PROJECT.ini]`.
struct WindowOptions {
    std::optional<char> decimalSeparator;  // for this session only
    std::string project;                   // empty: none
    std::string error;                     // a usage error, to stderr, status 2
};
WindowOptions readWindowOptions(int argc, char** argv);
