// Replacing a file atomically: the temporary file's name and mode, leftovers
// of an interrupted save, links, and a failure at the last moment.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "project/atomicfile.h"
#include "tests/projectfolder.h"
#include "tests/syscallhooks.h"

namespace {

namespace fs = std::filesystem;
using project::SaveError;
using project::temporaryNameFor;
using project::writeFileAtomically;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string pathOf(int fd) {
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

class AtomicSave : public testing::Test {
protected:
    void SetUp() override { writeBytes(plant, "old content\r\n"); }
    void TearDown() override { hooks::unsetAll(); }
    std::vector<std::string> names() const { return temp.names(); }

    const TempFolder temp{"kalmeno-save"};
    const std::string folder = temp.path();
    const std::string plant = folder + "/plant.ini";
};

TEST(TemporaryName, IsTheProjectNameHiddenBesideItWithTheSavesOwnPart) {
    EXPECT_EQ(temporaryNameFor("/home/a/plant.ini", "Ab12cd"),
              "/home/a/.plant.ini.Ab12cd.kalmeno-save");
    EXPECT_EQ(temporaryNameFor("plant.ini", "Ab12cd"), "./.plant.ini.Ab12cd.kalmeno-save");
    EXPECT_EQ(temporaryNameFor("/Завод.ini", "Ab12cd"), "//.Завод.ini.Ab12cd.kalmeno-save");
    const std::string longest(NAME_MAX, 'p');
    const std::string name =
        fs::path(temporaryNameFor("/x/" + longest, "Ab12cd")).filename().string();
    EXPECT_EQ(name.size(), std::size_t{NAME_MAX});
    EXPECT_THAT(name, testing::EndsWith(".Ab12cd.kalmeno-save"));
}

// The content must never sit in a file more readable than the old one: the
// temporary file has the old mode before any content goes in.
TEST_F(AtomicSave, TheTemporaryFileHasTheOldModeBeforeTheContentGoesIn) {
    ::chmod(plant.c_str(), 0600);
    const mode_t umask = ::umask(0);
    mode_t modeWhileWritten = 0;
    off_t sizeWhileWritten = -1;
    std::string written;
    hooks::onFchmod = [&](int fd) {
        struct stat status {};
        ::fstat(fd, &status);
        modeWhileWritten = status.st_mode & 07777;
        sizeWhileWritten = status.st_size;
        written = pathOf(fd);
    };
    writeFileAtomically(plant, "private");
    ::umask(umask);
    EXPECT_EQ(modeWhileWritten, 0600u);
    EXPECT_EQ(sizeWhileWritten, 0);
    EXPECT_THAT(written,
                testing::MatchesRegex(folder + "/\\.plant\\.ini\\.[A-Za-z0-9]{6}\\.kalmeno-save"));
    EXPECT_EQ(fs::status(plant).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(plant), "private");
}

TEST_F(AtomicSave, AFailureAtTheLastMomentKeepsTheOldFileAndLeavesNothing) {
    hooks::onFsync = [](int) {
        errno = EIO;
        return -1;
    };
    try {
        writeFileAtomically(plant, "new content");
        ADD_FAILURE() << "the save was not refused";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + plant + "\". Input/output error");
        EXPECT_EQ(error.reason(), "Input/output error");
    }
    EXPECT_EQ(readBytes(plant), "old content\r\n");
    EXPECT_THAT(names(), testing::ElementsAre("plant.ini"));
}

// A leftover nobody holds is one of a save that crashed; one a running save
// holds (its lock) stays, and so does every file that is not a leftover of
// this file's saves.
TEST_F(AtomicSave, OnlyStaleLeftoversOfThisFileAreRemoved) {
    const std::string stale = temporaryNameFor(plant, "stale1");
    const std::string inUse = temporaryNameFor(plant, "inUse2");
    const std::string otherFile = temporaryNameFor(folder + "/other.ini", "stale3");
    const std::string lookalike = folder + "/.plant.ini.toolong7.kalmeno-save";
    for (const std::string& path : {stale, inUse, otherFile, lookalike}) {
        writeBytes(path, "half a save");
    }
    const int held = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    writeFileAtomically(plant, "new content");
    ::close(held);
    EXPECT_EQ(readBytes(plant), "new content");
    EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", fs::path(inUse).filename(),
                                                       fs::path(otherFile).filename(),
                                                       fs::path(lookalike).filename()));
}

// A link planted under a leftover's name is neither followed nor removed.
TEST_F(AtomicSave, ALinkUnderALeftoversNameIsNotFollowed) {
    const std::string other = folder + "/other.txt";
    writeBytes(other, "keep me");
    const std::string link = temporaryNameFor(plant, "link12");
    fs::create_symlink(other, link);
    writeFileAtomically(plant, "new content");
    EXPECT_EQ(readBytes(other), "keep me");
    EXPECT_EQ(readBytes(plant), "new content");
    EXPECT_TRUE(fs::is_symlink(link));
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

// A second name of the file gets the same content as the first: the file is
// written in place, and both names stay one file.
TEST_F(AtomicSave, BothNamesOfAHardLinkedFileGetTheNewContent) {
    const std::string twin = folder + "/twin.ini";
    fs::create_hard_link(plant, twin);
    writeFileAtomically(twin, "new");
    EXPECT_EQ(readBytes(plant), "new");
    EXPECT_EQ(readBytes(twin), "new");
    EXPECT_EQ(fs::hard_link_count(plant), 2u);
    EXPECT_TRUE(fs::equivalent(plant, twin));
    EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", "twin.ini"));
}

// Whether `fd` is open on the file at `path`.
bool isOpenOn(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// A write in place that fails after it began says so, and names the copy of
// the old content that it keeps beside the file; an open then finds it.
TEST_F(AtomicSave, AFailedWriteInPlaceKeepsTheOldContentBesideTheFile) {
    fs::create_hard_link(plant, folder + "/twin.ini");
    hooks::onFsync = [this](int fd) {
        if (isOpenOn(fd, plant)) {
            errno = EIO;
            return -1;
        }
        return hooks::realFsync(fd);
    };
    const std::string backup = folder + "/.plant.ini.kalmeno-backup";
    try {
        writeFileAtomically(plant, "new content");
        ADD_FAILURE() << "the save was not refused";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.reason(),
                  "The file was being written in place, and the write failed, so it may be "
                  "incomplete; its previous content is kept in \"" +
                      backup + "\": Input/output error");
    }
    EXPECT_EQ(readBytes(backup), "old content\r\n");
    EXPECT_EQ(project::interruptedSaveOf(plant), backup);
    EXPECT_EQ(project::interruptedSaveOf(folder + "/twin.ini"), std::nullopt)
        << "the copy belongs to the name that was saved";
    hooks::onFsync = nullptr;
    writeFileAtomically(plant, "newer content");
    EXPECT_EQ(project::interruptedSaveOf(plant), std::nullopt);
    EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", "twin.ini"));
}

TEST(BackupPath, IsTheFileNameHiddenBesideIt) {
    EXPECT_EQ(project::backupPathFor("/home/a/plant.ini"), "/home/a/.plant.ini.kalmeno-backup");
    EXPECT_EQ(project::backupPathFor("plant.ini"), "./.plant.ini.kalmeno-backup");
    const std::string longest(NAME_MAX, 'p');
    EXPECT_EQ(fs::path(project::backupPathFor("/x/" + longest)).filename().string().size(),
              std::size_t{NAME_MAX});
}

// A save whose reservation of space or whose attribute list fails changes
// nothing and leaves nothing behind.
struct RefusalCase {
    const char* name;
    std::function<void()> inject;
    const char* reason;
    bool inPlace;  // the file has a second name
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedSave : public AtomicSave, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSave, LeavesTheOldFileWholeAndNothingBeside) {
    const RefusalCase& c = GetParam();
    if (c.inPlace) {
        fs::create_hard_link(plant, folder + "/twin.ini");
    }
    c.inject();
    try {
        writeFileAtomically(plant, std::string(10000, 'n'));
        ADD_FAILURE() << "the save was not refused";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.reason(), c.reason);
    }
    hooks::unsetAll();
    EXPECT_EQ(readBytes(plant), "old content\r\n");
    EXPECT_EQ(fs::file_size(plant), 13u);
    if (c.inPlace) {
        EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", "twin.ini"));
    } else {
        EXPECT_THAT(names(), testing::ElementsAre("plant.ini"));
    }
}

void failListingAttributes() {
    hooks::onFlistxattr = [](int, char*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
}

void failReservingWith(int error) {
    hooks::onFallocate = [error](int, int, off_t, off_t) {
        errno = error;
        return -1;
    };
}

// Without fallocate the room is written; a disk that has none then fails.
void failWritingTheRoom() {
    failReservingWith(EOPNOTSUPP);
    hooks::onPwrite = [](int fd, const void* bytes, size_t count, off_t offset) -> ssize_t {
        if (offset > 0) {
            errno = ENOSPC;
            return -1;
        }
        return hooks::realPwrite(fd, bytes, count, offset);
    };
}

// clang-format off
const RefusalCase kRefusals[] = {
    {"AttributeListFails",        failListingAttributes,             "Cannot list the attributes of the file: Input/output error", false},
    {"NoSpaceToReserve",          [] { failReservingWith(ENOSPC); }, "No space left on device",                                    true},
    {"NoFallocateAndNoSpace",     failWritingTheRoom,                "No space left on device",                                    true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSave, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Where fallocate is not supported the room is written first, and the file
// then holds the new content alone, longer or shorter than the old.
TEST_F(AtomicSave, WithoutFallocateTheFileWrittenInPlaceHoldsTheNewContentAlone) {
    fs::create_hard_link(plant, folder + "/twin.ini");
    failReservingWith(EOPNOTSUPP);
    writeFileAtomically(plant, std::string(5000, 'l'));
    EXPECT_EQ(readBytes(folder + "/twin.ini"), std::string(5000, 'l'));
    writeFileAtomically(plant, "short");
    EXPECT_EQ(readBytes(folder + "/twin.ini"), "short");
    EXPECT_THAT(names(), testing::UnorderedElementsAre("plant.ini", "twin.ini"));
}

// A folder sync that fails after the rename is said: the file may not
// survive a crash.
TEST_F(AtomicSave, AFailedFolderSyncIsReported) {
    hooks::onFsync = [](int fd) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        return hooks::realFsync(fd);
    };
    try {
        writeFileAtomically(plant, "new content");
        ADD_FAILURE() << "the failed sync was not reported";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.reason(),
                  "The file was written, but its folder could not be synced, so the change may "
                  "not survive a crash: Input/output error");
    }
    EXPECT_EQ(readBytes(plant), "new content");
}

// A refused save through a dangling link leaves no file where it points.
TEST_F(AtomicSave, ARefusedSaveThroughADanglingLinkLeavesNoFile) {
    fs::create_directory(folder + "/projects");
    const std::string link = folder + "/link.ini";
    fs::create_symlink("projects/new.ini", link);
    hooks::onFsync = [](int) {
        errno = EIO;
        return -1;
    };
    EXPECT_THROW(writeFileAtomically(link, "new content"), SaveError);
    EXPECT_FALSE(fs::exists(folder + "/projects/new.ini"));
    EXPECT_TRUE(fs::is_empty(folder + "/projects"));
    EXPECT_TRUE(fs::is_symlink(link));
}

// The merge reads the file it then writes, under the save's lock: a file
// that this user may write but not read is not merged into.
TEST_F(AtomicSave, TheMergeReadsTheOldContentOfTheFileItWrites) {
    std::optional<std::string> seen;
    project::mergeIntoFile(plant, [&](const std::optional<std::string>& old) {
        seen = old;
        return old.value_or("") + "more\r\n";
    });
    EXPECT_EQ(seen, "old content\r\n");
    EXPECT_EQ(readBytes(plant), "old content\r\nmore\r\n");
    project::mergeIntoFile(folder + "/new.ini", [&](const std::optional<std::string>& old) {
        seen = old;
        return std::string("first");
    });
    EXPECT_EQ(seen, std::nullopt);
    EXPECT_EQ(readBytes(folder + "/new.ini"), "first");
}

// Saves in place of one file at the same time never mix their contents.
TEST_F(AtomicSave, ConcurrentSavesInPlaceLeaveOneContentWhole) {
    const std::string twin = folder + "/twin.ini";
    fs::create_hard_link(plant, twin);
    const std::string contents[] = {std::string(200000, 'a'), std::string(100000, 'b')};
    for (int round = 0; round < 20; ++round) {
        std::latch start(2);
        std::string failures[2];
        const auto save = [&](int which) {
            start.arrive_and_wait();
            try {
                writeFileAtomically(which == 0 ? plant : twin, contents[which]);
            } catch (const SaveError& error) {
                failures[which] = error.what();
            }
        };
        std::thread one(save, 0);
        std::thread two(save, 1);
        one.join();
        two.join();
        EXPECT_EQ(failures[0], "") << "round " << round;
        EXPECT_EQ(failures[1], "") << "round " << round;
        EXPECT_TRUE(readBytes(plant) == contents[0] || readBytes(plant) == contents[1])
            << "round " << round;
    }
    EXPECT_TRUE(fs::equivalent(plant, twin));
}

}  // namespace
