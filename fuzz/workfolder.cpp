/*
 * Makes one temporary folder on the first call, hands the same path to every later call, and
 * registers its removal for normal program exit.
 */
#include "fuzz/workfolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

std::string& folderOfRun() {
    static std::string folder;
    return folder;
}

void removeFolderOfRun() {
    std::error_code ignored;
    fs::remove_all(folderOfRun(), ignored);
}

}  // namespace

const std::string& workFolder() {
    static const bool made = [] {
        std::error_code error;
        const bool memory = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0;
        const fs::path base = memory ? fs::path("/dev/shm") : fs::temp_directory_path(error);
        std::string pattern = (base / "kalmeno-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        folderOfRun() = pattern;
        // Registered after folderOfRun() has built its string, so the handler runs before that
        // string is destroyed at exit.
        std::atexit(removeFolderOfRun);
        return true;
    }();
    static const std::string none;
    return made ? folderOfRun() : none;
}

}  // namespace fuzz
