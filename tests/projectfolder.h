#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Project files written into a fresh folder per test and read back byte for
// byte, beside the examples a new user opens.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string example(const std::string& name) {
    return std::string(KALMENO_SOURCE_DIR) + "/examples/" + name;
}

// A fresh folder, `prefix` and six letters in the temporary folder, with the
// permissions `mode`; removed with everything in it, its owner's rights given
// back first for a test that took them away.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "kalmeno-project", mode_t mode = 0700) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = ::mkdtemp(pattern.data());
        ::chmod(path_.c_str(), mode);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, in no particular order.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

private:
    std::string path_;
};

class ProjectFolderTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return folder_.file(name); }

    TempFolder folder_;
};
