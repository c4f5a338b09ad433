/*
 * Reads the command line by hand in two independent passes. answerInformationOption prints the
 * help or the version and returns status 0, or nullopt if neither was asked for; readWindowOptions
 * collects the separator and the project, and stops at a bad separator with a text in the error
 * field.
 */
#include "app/commandline.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: kalmeno [--decimal-separator SEP] [PROJECT.ini]\n"
    "\n"
    "Opens the Kalmeno window for the preliminary design of a multi-product\n"
    "batch chemical plant. With PROJECT.ini the window starts with that project\n"
    "open, as \"Меню → Открыть\" would open it.\n"
    "\n"
    "  --decimal-separator SEP   ',' or '.' for this session, whatever\n"
    "                            \"Правка → Десятичный разделитель\" says\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Numbers are typed and shown with the decimal separator chosen in\n"
    "\"Правка → Десятичный разделитель\"; by default that of the locale\n"
    "(LC_ALL, LC_NUMERIC, LANG; the comma where none is set). The same\n"
    "calculation without a window:\n"
    "kalmeno-calc PROJECT.ini (see kalmeno-calc --help).\n";

}  // namespace

std::optional<int> answerInformationOption(int argc, char** argv) {
    // Index 0 is the program's name. The first match wins, also when it stands after a project.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("kalmeno (Kalmeno) %s\n", KALMENO_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

WindowOptions readWindowOptions(int argc, char** argv) {
    WindowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--decimal-separator") {
            // A missing value becomes an empty string and fails the test below like a wrong one.
            // The ++i steps over the value, so that it is not read again as the project.
            const std::string_view value = i + 1 < argc ? argv[++i] : "";
            if (value != "," && value != ".") {
                options.error =
                    "--decimal-separator must be ',' or '.', not '" + std::string(value) + "'";
                return options;
            }
            options.decimalSeparator = value.front();
        } else if (!arg.starts_with('-') && options.project.empty()) {
            // The first bare argument is the project; later ones and other options starting with
            // '-' are passed over without an error.
            options.project = arg;
        }
    }
    return options;
}
