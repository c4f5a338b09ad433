// Saving a file that others share: its owner and group stay, every part of
// its path is followed only as the system lets the saver follow it, and all
// names of a file keep one content. The cases with several users need root to
// set them up; each save runs in a child process as the user it names.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "form/form.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"

namespace {

namespace fs = std::filesystem;

// Numeric ids that need no entry in the user database.
constexpr uid_t kAnn = 64001;
constexpr uid_t kBob = 64002;
constexpr uid_t kCarl = 64003;
constexpr gid_t kTeam = 64100;

constexpr const char* kOld = "old content\n";
constexpr const char* kNew = "<svg>new content</svg>\n";

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

bool protectedSymlinks() {
    return readBytes("/proc/sys/fs/protected_symlinks").starts_with("1");
}

// A user as the system sees a process of theirs: own group first, then the
// groups they belong to.
struct User {
    const char* name;
    uid_t uid;
    std::vector<gid_t> groups;
};

const User kOwner{"Owner", kAnn, {kAnn, kTeam}};
const User kMember{"Member", kBob, {kBob, kTeam}};
const User kOther{"Other", kCarl, {kCarl}};

// How a child process ended: its exit status (0 saved, 1 refused) and the
// error it gave.
struct Outcome {
    int status = -1;
    std::string error;
};

// Runs `work` as `user` in a child process with the usual umask.
Outcome runAs(const User& user, const std::function<void()>& work) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return {-1, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string error;
        const gid_t gid = user.groups.front();
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 ||
            ::setresgid(gid, gid, gid) != 0 || ::setresuid(user.uid, user.uid, user.uid) != 0) {
            error = "cannot become the user";
        } else {
            ::umask(022);
            try {
                work();
            } catch (const std::exception& failure) {
                error = failure.what();
            }
        }
        [[maybe_unused]] const ssize_t sent = ::write(pipe[1], error.data(), error.size());
        ::_exit(error.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    Outcome outcome;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        outcome.error.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().string().ends_with(".kalmeno-save")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

class SharedFiles : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "files and folders of other users need root to set up";
        }
    }

    // A folder of root and the team.
    std::string teamFolder(const std::string& name, mode_t mode) {
        const std::string path = folder.file(name);
        fs::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), 0, kTeam), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    // The owner's file, in the team's group.
    std::string annsFile(const std::string& path, mode_t mode) {
        writeBytes(path, kOld);
        EXPECT_EQ(::chown(path.c_str(), kAnn, kTeam), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    void link(const std::string& target, const std::string& path, uid_t owner) {
        fs::create_symlink(target, path);
        EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0);
    }

    // Other users may pass through the folder.
    const TempFolder folder{"kalmeno-group", 0711};
};

enum class Folder { Plain, Setgid, Sticky };
enum class Link { None, LastPart, MiddlePart, HardLink };
// Replaced: a new file took the old one's place. InPlace: the same file
// holds the new content. Refused: nothing changed, and the saver was told.
enum class Result { Replaced, InPlace, Refused };

struct SaveCase {
    const User* saver;
    Folder folder;
    Link link;
    Result result;
};

const char* nameOf(Folder folder) {
    switch (folder) {
        case Folder::Plain:
            return "Plain";
        case Folder::Setgid:
            return "Setgid";
        default:
            return "Sticky";
    }
}

const char* nameOf(Link link) {
    switch (link) {
        case Link::None:
            return "NoLink";
        case Link::LastPart:
            return "LinkAsLastPart";
        case Link::MiddlePart:
            return "LinkAsMiddlePart";
        default:
            return "HardLink";
    }
}

std::string caseName(const SaveCase& c) {
    return std::string(c.saver->name) + nameOf(c.folder) + nameOf(c.link);
}

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << caseName(c);
}

// The group folder: root:team, 0775 (or with the setgid bit); the sticky one
// is world-writable as /tmp is, where the system follows a link only for
// its owner or the folder's. Ann's file is 0660, or 0666 where the saver is
// neither its owner nor in its group. Links are Ann's; their targets lie in
// the team's store beside the folder.
class SaveInGroupFolder : public SharedFiles, public testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override {
        SharedFiles::SetUp();
        if (IsSkipped()) {
            return;
        }
        const SaveCase& c = GetParam();
        if (c.folder == Folder::Sticky &&
            (c.link == Link::LastPart || c.link == Link::MiddlePart) && !protectedSymlinks()) {
            GTEST_SKIP() << "fs.protected_symlinks is not 1 on this machine";
        }
        static constexpr mode_t kFolderModes[] = {0775, 02775, 01777};
        shared = teamFolder("shared", kFolderModes[static_cast<int>(c.folder)]);
        store = teamFolder("store", 02775);
        const mode_t mode = c.saver == &kOther ? 0666 : 0660;
        switch (c.link) {
            case Link::None:
                names = {annsFile(shared + "/plant.svg", mode)};
                saved = names[0];
                break;
            case Link::LastPart:
                names = {annsFile(store + "/plant.svg", mode)};
                saved = shared + "/plant.svg";
                link("../store/plant.svg", saved, kAnn);
                break;
            case Link::MiddlePart:
                names = {annsFile(store + "/plant.svg", mode)};
                saved = shared + "/store/plant.svg";
                link("../store", shared + "/store", kAnn);
                break;
            case Link::HardLink:
                names = {annsFile(shared + "/plant.svg", mode), shared + "/twin.svg"};
                fs::create_hard_link(names[0], names[1]);
                saved = names[1];
                break;
        }
        before = statusOf(names[0]);
    }

    std::string shared;
    std::string store;
    std::vector<std::string> names;  // every name of Ann's file
    std::string saved;               // the path the saver gives
    struct stat before {};
};

TEST_P(SaveInGroupFolder, KeepsTheOwnerGroupModeAndOneContentInEveryName) {
    const SaveCase& c = GetParam();
    const Outcome outcome = runAs(*c.saver, [this] { project::writeFileAtomically(saved, kNew); });
    const bool refused = c.result == Result::Refused;
    EXPECT_EQ(outcome.status, refused ? 1 : 0) << outcome.error;
    if (refused) {
        EXPECT_THAT(outcome.error, testing::EndsWith("Permission denied"));
    }
    for (const std::string& name : names) {
        const struct stat after = statusOf(name);
        EXPECT_EQ(after.st_uid, kAnn) << name;
        EXPECT_EQ(after.st_gid, kTeam) << name;
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << name;
        EXPECT_EQ(after.st_nlink, names.size()) << name;
        EXPECT_EQ(readBytes(name), refused ? kOld : kNew) << name;
        EXPECT_EQ(after.st_ino == before.st_ino, c.result != Result::Replaced) << name;
    }
    if (c.link == Link::LastPart || c.link == Link::MiddlePart) {
        EXPECT_TRUE(fs::is_symlink(c.link == Link::LastPart ? saved : shared + "/store"));
    }
    EXPECT_THAT(leftovers(shared), testing::IsEmpty());
    EXPECT_THAT(leftovers(store), testing::IsEmpty());
}

constexpr auto P = Folder::Plain;
constexpr auto G = Folder::Setgid;
constexpr auto S = Folder::Sticky;
constexpr auto None = Link::None;
constexpr auto Last = Link::LastPart;
constexpr auto Middle = Link::MiddlePart;
constexpr auto Hard = Link::HardLink;
constexpr auto Replaced = Result::Replaced;
constexpr auto InPlace = Result::InPlace;
constexpr auto Refused = Result::Refused;

// The owner's saves replace the file (in place only for a second name);
// saves of the others keep Ann's file and write it in place; in the sticky
// folder the system follows Ann's links for Ann alone.
// clang-format off
const SaveCase kSaveCases[] = {
    // saver      folder link    result
    {&kOwner,     P,     None,   Replaced},
    {&kOwner,     P,     Last,   Replaced},
    {&kOwner,     P,     Middle, Replaced},
    {&kOwner,     P,     Hard,   InPlace},
    {&kOwner,     G,     None,   Replaced},
    {&kOwner,     G,     Last,   Replaced},
    {&kOwner,     G,     Middle, Replaced},
    {&kOwner,     G,     Hard,   InPlace},
    {&kOwner,     S,     None,   Replaced},
    {&kOwner,     S,     Last,   Replaced},
    {&kOwner,     S,     Middle, Replaced},
    {&kOwner,     S,     Hard,   InPlace},
    {&kMember,    P,     None,   InPlace},
    {&kMember,    P,     Last,   InPlace},
    {&kMember,    P,     Middle, InPlace},
    {&kMember,    P,     Hard,   InPlace},
    {&kMember,    G,     None,   InPlace},
    {&kMember,    G,     Last,   InPlace},
    {&kMember,    G,     Middle, InPlace},
    {&kMember,    G,     Hard,   InPlace},
    {&kMember,    S,     None,   InPlace},
    {&kMember,    S,     Last,   Refused},
    {&kMember,    S,     Middle, Refused},
    {&kMember,    S,     Hard,   InPlace},
    {&kOther,     P,     None,   InPlace},
    {&kOther,     P,     Last,   InPlace},
    {&kOther,     P,     Middle, InPlace},
    {&kOther,     P,     Hard,   InPlace},
    {&kOther,     G,     None,   InPlace},
    {&kOther,     G,     Last,   InPlace},
    {&kOther,     G,     Middle, InPlace},
    {&kOther,     G,     Hard,   InPlace},
    {&kOther,     S,     None,   InPlace},
    {&kOther,     S,     Last,   Refused},
    {&kOther,     S,     Middle, Refused},
    {&kOther,     S,     Hard,   InPlace},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SaveInGroupFolder, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return caseName(info.param); });

// The audit's case: Bob's link to Ann's home in the sticky folder. The system
// does not follow it for Ann, so her save through it is refused, for the
// file that is there as for a new one.
TEST_F(SharedFiles, AFolderLinkOfAnotherUserInAStickyFolderIsNotFollowed) {
    if (!protectedSymlinks()) {
        GTEST_SKIP() << "fs.protected_symlinks is not 1 on this machine";
    }
    const std::string sticky = folder.file("sticky");
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    const std::string home = folder.file("ann");
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), kAnn, kAnn), 0);
    const std::string victim = annsFile(home + "/victim.svg", 0600);
    link(home, sticky + "/bobdir", kBob);
    for (const char* name : {"victim.svg", "new.svg"}) {
        const std::string path = sticky + "/bobdir/" + name;
        const Outcome outcome = runAs(kOwner, [&] { project::writeFileAtomically(path, kNew); });
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_THAT(outcome.error, testing::EndsWith("Permission denied")) << name;
    }
    EXPECT_EQ(readBytes(victim), kOld);
    EXPECT_FALSE(fs::exists(home + "/new.svg"));
    EXPECT_THAT(leftovers(home), testing::IsEmpty());
}

// The audit's first case with a project: Bob saves Ann's project in the
// team's folder; Ann keeps her file, and the project merged into it.
TEST_F(SharedFiles, AProjectSavedByAMemberStaysTheOwners) {
    const std::string shared = teamFolder("shared", 0775);
    const std::string path = shared + "/plant.ini";
    project::saveProject(form::Form(), path);
    writeBytes(path, readBytes(path) + "[Notes]\r\nBy=Ann\r\n");
    ASSERT_EQ(::chown(path.c_str(), kAnn, kTeam), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    form::Form edited;
    edited.setSpinEdit3(3);
    edited.SpinEdit3Change();
    const Outcome outcome = runAs(kMember, [&] { project::saveProject(edited, path); });
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    const struct stat after = statusOf(path);
    EXPECT_EQ(after.st_uid, kAnn);
    EXPECT_EQ(after.st_gid, kTeam);
    EXPECT_EQ(after.st_mode & 07777, 0660U);
    form::Form opened;
    project::loadProject(opened, path);
    EXPECT_EQ(opened.SpinEdit3(), 3);
    EXPECT_THAT(readBytes(path), testing::HasSubstr("[Notes]\r\nBy=Ann\r\n"));
}

const User kRoot{"Root", 0, {0}};

// A file written in place reserves the space of the new content first: on a
// disk that has no room for it the old content stays whole. The disk is a
// small memory file system of the child's own.
TEST_F(SharedFiles, AFullDiskLeavesTheFileWrittenInPlaceWhole) {
    const std::string disk = folder.file("disk");
    fs::create_directory(disk);
    const Outcome outcome = runAs(kRoot, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kalmeno", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
            throw std::runtime_error("skip: no file system of our own: " +
                                     std::string(std::strerror(errno)));
        }
        const std::string plant = disk + "/plant.ini";
        const std::string old(100 * 1024, 'o');
        writeBytes(plant, old);
        fs::create_hard_link(plant, disk + "/twin.ini");
        writeBytes(disk + "/filler", std::string(1024 * 1024, 'f'));  // takes the rest
        try {
            project::writeFileAtomically(disk + "/twin.ini", std::string(150 * 1024, 'n'));
        } catch (const project::SaveError& error) {
            if (!std::string(error.what()).ends_with("No space left on device")) {
                throw;
            }
            if (readBytes(plant) != old || readBytes(disk + "/twin.ini") != old) {
                throw std::runtime_error("the old content was lost");
            }
            return;
        }
        throw std::runtime_error("saved on a full disk");
    });
    if (outcome.error.starts_with("skip: ")) {
        GTEST_SKIP() << outcome.error;
    }
    EXPECT_EQ(outcome.status, 0) << outcome.error;
}

}  // namespace
