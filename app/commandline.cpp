#include "app/commandline.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: kalmeno [PROJECT.ini]\n"
    "\n"
    "Opens the Kalmeno window for the preliminary design of a multi-product\n"
    "batch chemical plant. With PROJECT.ini the window starts with that project\n"
    "open, as \"Меню → Открыть\" would open it.\n"
    "\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Numbers are typed and shown with the decimal separator of the locale\n"
    "(LC_ALL, LC_NUMERIC, LANG; the comma where none is set). The same\n"
    "calculation without a window:\n"
    "kalmeno-calc PROJECT.ini (see kalmeno-calc --help).\n";

}  // namespace

std::optional<int> answerInformationOption(int argc, char** argv) {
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
