// Replacing a file atomically: the temporary file's name and mode, leftovers
// of an interrupted save, links, and a failure at the last moment.
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "project/atomicfile.h"

namespace {

// Hooks on the two calls of a save that tests watch or make fail; unset they
// pass straight through.
std::function<int(int)> onFsync;
std::function<void(int)> onFchmod;

template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static auto* const real = next<int(int)>("fsync");
    return onFsync ? onFsync(fd) : real(fd);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept {
    static auto* const real = next<int(int, mode_t)>("fchmod");
    if (onFchmod) {
        onFchmod(fd);
    }
    return real(fd, mode);
}

namespace {

namespace fs = std::filesystem;
using project::SaveError;
using project::temporaryNameFor;
using project::writeFileAtomically;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string pathOf(int fd) {
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

class AtomicSave : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kalmeno-save-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        plant = folder + "/plant.ini";
        writeBytes(plant, "old content\r\n");
    }
    void TearDown() override {
        onFsync = nullptr;
        onFchmod = nullptr;
        fs::remove_all(folder);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

    std::string folder;
    std::string plant;
};

TEST(TemporaryName, IsTheProjectNameHiddenBesideIt) {
    EXPECT_EQ(temporaryNameFor("/home/a/plant.ini"), "/home/a/.plant.ini.kalmeno-save");
    EXPECT_EQ(temporaryNameFor("plant.ini"), "./.plant.ini.kalmeno-save");
    EXPECT_EQ(temporaryNameFor("/Завод.ini"), "//.Завод.ini.kalmeno-save");
    const std::string longest(NAME_MAX, 'p');
    const std::string name = fs::path(temporaryNameFor("/x/" + longest)).filename().string();
    EXPECT_EQ(name.size(), std::size_t{NAME_MAX});
    EXPECT_THAT(name, testing::EndsWith(".kalmeno-save"));
}

// The content must never sit in a file more readable than the old one, not
// even before the old file's mode is copied over.
TEST_F(AtomicSave, TheTemporaryFileHasTheOldModeBeforeTheContentIsComplete) {
    ::chmod(plant.c_str(), 0600);
    const mode_t umask = ::umask(0);
    mode_t modeWhileWritten = 0;
    std::string written;
    onFchmod = [&](int fd) {
        struct stat status {};
        ::fstat(fd, &status);
        modeWhileWritten = status.st_mode & 07777;
        written = pathOf(fd);
    };
    writeFileAtomically(plant, "private");
    ::umask(umask);
    EXPECT_EQ(modeWhileWritten, 0600u);
    EXPECT_EQ(written, temporaryNameFor(plant));
    EXPECT_EQ(fs::status(plant).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(plant), "private");
}

TEST_F(AtomicSave, AFailureAtTheLastMomentKeepsTheOldFileAndLeavesNothing) {
    onFsync = [](int) {
        errno = EIO;
        return -1;
    };
    try {
        writeFileAtomically(plant, "new content");
        ADD_FAILURE() << "the save was not refused";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + plant + "\". Input/output error");
    }
    EXPECT_EQ(readBytes(plant), "old content\r\n");
    EXPECT_THAT(names(), testing::ElementsAre("plant.ini"));
}

TEST_F(AtomicSave, ALeftoverOfAnInterruptedSaveIsReplaced) {
    writeBytes(temporaryNameFor(plant), "half a save");
    writeFileAtomically(plant, "new content");
    EXPECT_EQ(readBytes(plant), "new content");
    EXPECT_THAT(names(), testing::ElementsAre("plant.ini"));
}

// A link planted under the temporary name must not redirect the content.
TEST_F(AtomicSave, ALeftoverLinkIsReplacedNotFollowed) {
    const std::string other = folder + "/other.txt";
    writeBytes(other, "keep me");
    fs::create_symlink(other, temporaryNameFor(plant));
    writeFileAtomically(plant, "new content");
    EXPECT_EQ(readBytes(other), "keep me");
    EXPECT_EQ(readBytes(plant), "new content");
    EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", "other.txt"));
}

TEST_F(AtomicSave, ADanglingLinkIsSavedThroughToItsTarget) {
    fs::create_directory(folder + "/projects");
    const std::string link = folder + "/link.ini";
    const std::string hop = folder + "/hop.ini";
    fs::create_symlink("projects/new.ini", hop);  // relative to the link's folder
    fs::create_symlink(hop, link);
    writeFileAtomically(link, "new content");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(hop));
    EXPECT_EQ(readBytes(folder + "/projects/new.ini"), "new content");
    EXPECT_THAT(names(),
                testing::UnorderedElementsAre("plant.ini", "link.ini", "hop.ini", "projects"));
}

TEST_F(AtomicSave, ALinkLoopIsRefusedNamingTheFile) {
    const std::string link = folder + "/loop.ini";
    fs::create_symlink("loop.ini", link);
    EXPECT_THROW(
        {
            try {
                writeFileAtomically(link, "new content");
            } catch (const SaveError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Cannot create file \"" + link + "\". Too many levels of symbolic links");
                throw;
            }
        },
        SaveError);
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
