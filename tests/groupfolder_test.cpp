// Saving a file that others share: its owner and group stay, every part of
// its path is followed only as the system lets the saver follow it, and all
// names of a file keep one content. The cases with several users need root to
// set them up; each save runs in a child process as the user it names.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
#include <utility>
#include <vector>

#include "form/form.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"
#include "tests/syscallhooks.h"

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

enum class Folder { Plain, Setgid, Sticky, GroupSticky, ReadOnly };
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
        case Folder::Sticky:
            return "Sticky";
        case Folder::GroupSticky:
            return "GroupSticky";
        default:
            return "ReadOnly";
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
// its owner or the folder's, and the group's sticky one (3770) is held to the
// same rule by the save; the read-only one (0555) lets no one make a file.
// Ann's file is 0660, or 0666 where the saver is neither its owner nor in its
// group. Links are Ann's; their targets lie in the team's store beside the
// folder.
class SaveInGroupFolder : public SharedFiles, public testing::WithParamInterface<SaveCase> {
protected:
    void SetUp() override {
        SharedFiles::SetUp();
        if (IsSkipped()) {
            return;
        }
        const SaveCase& c = GetParam();
        static constexpr mode_t kFolderModes[] = {0775, 02775, 01777, 03770, 0555};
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
constexpr auto GS = Folder::GroupSticky;
constexpr auto RO = Folder::ReadOnly;
constexpr auto None = Link::None;
constexpr auto Last = Link::LastPart;
constexpr auto Middle = Link::MiddlePart;
constexpr auto Hard = Link::HardLink;
constexpr auto Replaced = Result::Replaced;
constexpr auto InPlace = Result::InPlace;
constexpr auto Refused = Result::Refused;

// The owner's saves replace the file (in place only for a second name, or
// where the folder lets no one make a file); saves of the others keep Ann's
// file and write it in place; in the sticky folders Ann's links are followed
// for Ann alone.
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
    {&kOwner,     GS,    None,   Replaced},
    {&kOwner,     GS,    Last,   Replaced},
    {&kOwner,     GS,    Middle, Replaced},
    {&kOwner,     GS,    Hard,   InPlace},
    {&kMember,    GS,    None,   InPlace},
    {&kMember,    GS,    Last,   Refused},
    {&kMember,    GS,    Middle, Refused},
    {&kMember,    GS,    Hard,   InPlace},
    {&kOwner,     RO,    None,   InPlace},
    {&kMember,    RO,    None,   InPlace},
    {&kOther,     RO,    None,   InPlace},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SaveInGroupFolder, testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return caseName(info.param); });

// The audit's case: Bob's link to Ann's home in the sticky folder. The save
// does not follow it for Ann, so her save through it is refused, for the
// file that is there as for a new one.
TEST_F(SharedFiles, AFolderLinkOfAnotherUserInAStickyFolderIsNotFollowed) {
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

// --- The audit's cases, as its users met them ------------------------------

// How a run of the command line ended: its exit status and what it said on
// standard error.
struct CalcOutcome {
    int status = -1;
    std::string err;
};

// Runs `program` as `user`, standard output thrown away.
CalcOutcome calcAs(const std::string& program, const User& user,
                   const std::vector<std::string>& args) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return {-1, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const gid_t gid = user.groups.front();
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 || ::dup2(pipe[1], STDERR_FILENO) < 0 ||
            ::setgroups(user.groups.size(), user.groups.data()) != 0 ||
            ::setresgid(gid, gid, gid) != 0 || ::setresuid(user.uid, user.uid, user.uid) != 0) {
            ::_exit(127);
        }
        ::umask(022);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        const std::string failed = "cannot run " + program + ": " + std::strerror(errno);
        [[maybe_unused]] const ssize_t sent = ::write(STDERR_FILENO, failed.data(), failed.size());
        ::_exit(127);
    }
    ::close(pipe[1]);
    CalcOutcome outcome;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        outcome.err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Starts `work` as `user` in a child process and returns at once; the
// child's exit status is 0 when `work` returned.
pid_t startAs(const User& user, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t gid = user.groups.front();
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 ||
            ::setresgid(gid, gid, gid) != 0 || ::setresuid(user.uid, user.uid, user.uid) != 0) {
            ::_exit(127);
        }
        ::umask(022);
        try {
            work();
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte through a pipe: a child tells the test where it is, or the test
// lets a held child go on. A wait gives up after a while, so that a child
// that died or a test that failed never leaves a process waiting for ever.
struct Signal {
    Signal() { EXPECT_EQ(::pipe(ends), 0); }
    ~Signal() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void give() const { [[maybe_unused]] const ssize_t sent = ::write(ends[1], "x", 1); }
    bool wait() const {
        constexpr int kGiveUpMs = 30000;
        pollfd ready{ends[0], POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, kGiveUpMs) == 1 && ::read(ends[0], &byte, 1) == 1;
    }
    int ends[2] = {-1, -1};
};

// Whether `fd` is open on the file at `path`.
bool isOpenOn(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// Fills the disk of `path` with a file there, a block at a time: one large
// write may fail whole on a disk that still had room.
void fillDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    const std::string small(512, 'f');
    while (fd >= 0 && ::write(fd, small.data(), small.size()) > 0) {
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

class Audit;

struct AuditCase {
    const char* name;
    void (Audit::*run)();
};

void PrintTo(const AuditCase& c, std::ostream* os) {
    *os << c.name;
}

// Ann's home (0700) holds her project; the team's sticky folder "gs" is
// root:team 3770, its plain one "g2" root:team 2770.
class Audit : public SharedFiles, public testing::WithParamInterface<AuditCase> {
public:
    void candidatesThroughAnotherUsersLink();
    void candidatesOnAFullDisk();
    void candidatesThatCannotBeWritten();
    void twoSavesHeldAtTheLock();
    void inPlaceWithoutFallocate();
    void killedDuringAnInPlaceSave();
    void chartThroughLinksInAGroupStickyFolder();

protected:
    void SetUp() override {
        SharedFiles::SetUp();
        if (IsSkipped()) {
            return;
        }
        gs = teamFolder("gs", 03770);
        g2 = teamFolder("g2", 02770);
        home = folder.file("ann");
        fs::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), kAnn, kAnn), 0);
        ::chmod(home.c_str(), 0700);
        plant = folder.file("plan.ini");
        writeBytes(plant, readBytes(example("plan.ini")));
        ::chmod(plant.c_str(), 0644);
        myplant = home + "/myplant.ini";
        writeBytes(myplant, readBytes(plant));
        ASSERT_EQ(::chown(myplant.c_str(), kAnn, kAnn), 0);
        ::chmod(myplant.c_str(), 0600);
        // The build tree may lie in a private folder (a clone in a 0700
        // temporary folder) out of the other users' reach.
        program = folder.file("kalmeno-calc");
        fs::copy_file(KALMENO_CALC_BINARY, program);
        ::chmod(program.c_str(), 0755);
    }

    CalcOutcome calcAs(const User& user, const std::vector<std::string>& args) const {
        return ::calcAs(program, user, args);
    }

    std::vector<std::string> study(const std::string& into) const {
        return {plant, "--decimal-separator", ",", "--design-study", "--write-candidates", into};
    }

    std::string gs, g2, home, plant, myplant, program;
};

TEST_P(Audit, LosesNothingAndFollowsNoOtherUsersLink) {
    (this->*GetParam().run)();
}

// F1: Bob's link named like a candidate leads to Ann's project. Ann's study
// refuses that one name and writes the others; then a loop of Bob's that
// re-creates the link races Ann's studies, bounded in time, and never
// reaches her project.
void Audit::candidatesThroughAnotherUsersLink() {
    const std::string five = gs + "/apparatus-5.ini";
    link(myplant, five, kBob);
    const CalcOutcome outcome = calcAs(kOwner, study(gs));
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_THAT(outcome.err,
                testing::HasSubstr("Cannot create file \"" + five + "\". Permission denied"));
    EXPECT_THAT(outcome.err,
                testing::HasSubstr("1 of 8 candidate files were not written: '" + five + "'"));
    EXPECT_TRUE(fs::is_symlink(five));
    EXPECT_EQ(statusOf(gs + "/apparatus-1.ini").st_uid, kAnn);
    EXPECT_EQ(readBytes(myplant), readBytes(plant));
    fs::remove(five);
    const pid_t racer = startAs(kMember, [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            ::unlink(five.c_str());
            [[maybe_unused]] const int made = ::symlink(myplant.c_str(), five.c_str());
        }
    });
    for (int run = 0; run < 5; ++run) {
        const CalcOutcome raced = calcAs(kOwner, study(gs));
        EXPECT_THAT(raced.status, testing::AnyOf(0, 1)) << raced.err;
    }
    ::kill(racer, SIGKILL);
    exitStatusOf(racer);
    EXPECT_EQ(readBytes(myplant), readBytes(plant));
    EXPECT_THAT(leftovers(gs), testing::IsEmpty());
}

// F2: a full disk with a candidate of an earlier study: it stays, and the
// message names every file not written. The disk is a small memory file
// system in a mount namespace of the child's own, gone with the child.
void Audit::candidatesOnAFullDisk() {
    const std::string disk = folder.file("disk");
    fs::create_directory(disk);
    const Outcome outcome = runAs(kRoot, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kalmeno", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            throw std::runtime_error("skip: no file system of our own");
        }
        writeBytes(disk + "/apparatus-1.ini", "earlier study\r\n");
        fillDisk(disk + "/filler");
        const CalcOutcome run = calcAs(kRoot, study(disk));
        if (run.status != 1 || run.err.find("8 of 8 candidate files were not written: '" + disk +
                                            "/apparatus-1.ini', '" + disk + "/apparatus-2.ini'") ==
                                   std::string::npos) {
            throw std::runtime_error("status " + std::to_string(run.status) + ": " + run.err);
        }
        if (readBytes(disk + "/apparatus-1.ini") != "earlier study\r\n") {
            throw std::runtime_error("the earlier candidate was lost");
        }
        if (!leftovers(disk).empty()) {
            throw std::runtime_error("a temporary file was left");
        }
    });
    if (outcome.error.starts_with("skip: ")) {
        GTEST_SKIP() << outcome.error;
    }
    EXPECT_EQ(outcome.status, 0) << outcome.error;
}

// F2: a candidate of Ann's that Bob may not write stays hers, and a folder
// under a candidate's name stays a folder; each is named, the others are
// written.
void Audit::candidatesThatCannotBeWritten() {
    const std::string one = annsFile(gs + "/apparatus-1.ini", 0640);
    const std::string two = gs + "/apparatus-2.ini";
    fs::create_directory(two);
    ASSERT_EQ(::chown(two.c_str(), kBob, kTeam), 0);
    const CalcOutcome outcome = calcAs(kMember, study(gs));
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_THAT(outcome.err,
                testing::HasSubstr("Cannot create file \"" + one + "\". Permission denied"));
    EXPECT_THAT(outcome.err,
                testing::HasSubstr("Cannot create file \"" + two + "\". Is a directory"));
    EXPECT_THAT(outcome.err, testing::HasSubstr("2 of 8 candidate files were not written: '" + one +
                                                "', '" + two + "'"));
    EXPECT_EQ(readBytes(one), kOld);
    EXPECT_EQ(statusOf(one).st_uid, kAnn);
    EXPECT_TRUE(fs::is_directory(two));
    EXPECT_EQ(statusOf(gs + "/apparatus-3.ini").st_uid, kBob);
}

// F3: Bob's save in place of Ann's file and Ann's replacing save, the first
// held while it holds the lock, the second started then: the second waits at
// the lock and writes after the first, so the file ends with the second's
// content and neither reports a save that was lost.
void Audit::twoSavesHeldAtTheLock() {
    const std::string chart = annsFile(g2 + "/c.svg", 0660);
    const User* savers[] = {&kMember, &kOwner};
    for (int first = 0; first < 2; ++first) {
        const User& one = *savers[first];
        const User& two = *savers[1 - first];
        const std::string contents[] = {std::string("<svg>") + one.name + "</svg>\n",
                                        std::string("<svg>") + two.name + "</svg>\n"};
        const Signal held;
        const Signal go;
        const Signal waiting;
        const pid_t firstSave = startAs(one, [&] {
            bool once = true;
            hooks::onFchmod = [&](int) {
                if (std::exchange(once, false)) {
                    held.give();
                    go.wait();
                }
            };
            project::writeFileAtomically(chart, contents[0]);
        });
        ASSERT_TRUE(held.wait());
        const pid_t secondSave = startAs(two, [&] {
            bool once = true;
            hooks::afterFlock = [&](int, int operation, int result) {
                if (result != 0 && (operation & LOCK_NB) != 0 && std::exchange(once, false)) {
                    waiting.give();
                }
            };
            project::writeFileAtomically(chart, contents[1]);
        });
        ASSERT_TRUE(waiting.wait());
        go.give();
        EXPECT_EQ(exitStatusOf(firstSave), 0) << one.name << " first";
        EXPECT_EQ(exitStatusOf(secondSave), 0) << one.name << " first";
        EXPECT_EQ(readBytes(chart), contents[1]) << one.name << " first";
        const struct stat after = statusOf(chart);
        EXPECT_EQ(after.st_uid, kAnn);
        EXPECT_EQ(after.st_gid, kTeam);
        EXPECT_EQ(after.st_mode & 07777, 0660U);
    }
    EXPECT_THAT(leftovers(g2), testing::IsEmpty());
    EXPECT_FALSE(fs::exists(g2 + "/.c.svg.kalmeno-backup"));
}

// Mounts a small disk without fallocate at `disk` in the calling process's
// own mount namespace: a loop-mounted ext2 where the tools are there, else a
// memory file system whose fallocate the hook refuses. Its kind.
std::string mountDiskWithoutFallocate(const std::string& image, const std::string& disk) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        throw std::runtime_error("skip: no mount namespace of our own");
    }
    const std::string make = "truncate -s 1M '" + image + "' && mkfs.ext2 -q -F '" + image +
                             "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + disk +
                             "' >/dev/null 2>&1";
    if (std::system(make.c_str()) == 0) {
        return "ext2";
    }
    if (::mount("kalmeno", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        throw std::runtime_error("skip: no file system of our own");
    }
    hooks::onFallocate = [](int, int, off_t, off_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
    return "tmpfs without fallocate";
}

// F4: an in-place save on a disk without fallocate that has room for the
// copy of the old content but not for the new: the old content stays whole
// and nothing is left beside it.
void Audit::inPlaceWithoutFallocate() {
    const std::string disk = folder.file("disk");
    fs::create_directory(disk);
    const Outcome outcome = runAs(kRoot, [&] {
        const std::string kind = mountDiskWithoutFallocate(folder.file("disk.img"), disk);
        std::fprintf(stderr, "disk without fallocate: %s\n", kind.c_str());
        const std::string file = disk + "/plant.ini";
        const std::string old(20 * 1024, 'o');
        writeBytes(file, old);
        fs::create_hard_link(file, disk + "/twin.ini");
        writeBytes(disk + "/room", std::string(64 * 1024, 'r'));
        fillDisk(disk + "/filler");
        fs::remove(disk + "/room");
        try {
            project::writeFileAtomically(disk + "/twin.ini", std::string(400 * 1024, 'n'));
        } catch (const project::SaveError& error) {
            if (!std::string(error.what()).ends_with("No space left on device")) {
                throw;
            }
            if (readBytes(file) != old || fs::file_size(file) != old.size()) {
                throw std::runtime_error("the old content was lost on " + kind);
            }
            if (!leftovers(disk).empty() || fs::exists(disk + "/.twin.ini.kalmeno-backup")) {
                throw std::runtime_error("a file was left beside it on " + kind);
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

// Where Bob's save of Ann's project in place is killed.
struct KillPoint {
    const char* name;
    void (*arm)(const std::string& path);
};

// F5: Bob's save in place of Ann's project killed at each point: a copy of
// the old content is beside the file, an open finds it (the command line
// says so), and the next save removes it.
void Audit::killedDuringAnInPlaceSave() {
    static const KillPoint kPoints[] = {
        {"AtTheReservation",
         [](const std::string&) {
             hooks::onFallocate = [](int, int, off_t, off_t) -> int { ::_exit(9); };
         }},
        {"HalfwayThroughTheWrite",
         [](const std::string&) {
             hooks::onPwrite = [](int fd, const void* bytes, size_t count, off_t offset) {
                 hooks::realPwrite(fd, bytes, count / 2, offset);
                 ::_exit(9);
                 return ssize_t{0};
             };
         }},
        {"BeforeTheCopyGoes",
         [](const std::string& path) {
             hooks::onFsync = [path](int fd) {
                 const int synced = hooks::realFsync(fd);
                 if (isOpenOn(fd, path)) {
                     ::_exit(9);
                 }
                 return synced;
             };
         }},
    };
    const std::string path = g2 + "/myplant.ini";
    const std::string copy = g2 + "/.myplant.ini.kalmeno-backup";
    form::Form edited;
    edited.setSpinEdit3(1);
    edited.SpinEdit3Change();
    for (const KillPoint& point : kPoints) {
        writeBytes(path, readBytes(plant));
        ASSERT_EQ(::chown(path.c_str(), kAnn, kTeam), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        const Outcome killed = runAs(kMember, [&] {
            point.arm(path);
            project::saveProject(edited, path);
        });
        EXPECT_EQ(killed.status, 9) << point.name << killed.error;
        EXPECT_EQ(readBytes(copy), readBytes(plant)) << point.name;
        EXPECT_EQ(statusOf(copy).st_gid, kTeam) << point.name;
        EXPECT_EQ(statusOf(copy).st_mode & 07777, 0660U) << point.name;
        EXPECT_EQ(project::interruptedSaveOf(path), copy) << point.name;
        const CalcOutcome opened = calcAs(kOwner, {path, "--decimal-separator", ","});
        EXPECT_THAT(opened.err,
                    testing::HasSubstr("the last save of '" + path + "' was interrupted"))
            << point.name;
        form::Form recovered;
        project::loadProject(recovered, copy);
        EXPECT_EQ(recovered.SpinEdit3(), 3) << point.name;
        const Outcome saved = runAs(kMember, [&] { project::saveProject(edited, path); });
        EXPECT_EQ(saved.status, 0) << point.name << saved.error;
        EXPECT_FALSE(fs::exists(copy)) << point.name;
        form::Form reopened;
        project::loadProject(reopened, path);
        EXPECT_EQ(reopened.SpinEdit3(), 1) << point.name;
    }
    EXPECT_THAT(leftovers(g2), testing::IsEmpty());
}

// F6: Bob's links in the group's sticky folder, to Ann's home and to her
// project, are not followed by Ann's chart; her own link there is.
void Audit::chartThroughLinksInAGroupStickyFolder() {
    link(home, gs + "/dlink", kBob);
    link(myplant, gs + "/plant.svg", kBob);
    link(home + "/chart.svg", gs + "/mine.svg", kAnn);
    for (const char* name : {"plant.svg", "dlink/new.svg"}) {
        const CalcOutcome outcome =
            calcAs(kOwner, {plant, "--decimal-separator", ",", "--chart", gs + "/" + name});
        EXPECT_EQ(outcome.status, 1) << name << outcome.err;
        EXPECT_THAT(outcome.err, testing::HasSubstr("Permission denied")) << name;
    }
    EXPECT_EQ(readBytes(myplant), readBytes(plant));
    EXPECT_FALSE(fs::exists(home + "/new.svg"));
    const CalcOutcome own =
        calcAs(kOwner, {plant, "--decimal-separator", ",", "--chart", gs + "/mine.svg"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_THAT(readBytes(home + "/chart.svg"), testing::StartsWith("<?xml"));
}

// clang-format off
const AuditCase kAuditCases[] = {
    {"F1CandidatesThroughAnotherUsersLink",     &Audit::candidatesThroughAnotherUsersLink},
    {"F2CandidatesOnAFullDisk",                 &Audit::candidatesOnAFullDisk},
    {"F2CandidatesThatCannotBeWritten",         &Audit::candidatesThatCannotBeWritten},
    {"F3TwoSavesHeldAtTheLock",                 &Audit::twoSavesHeldAtTheLock},
    {"F4InPlaceWithoutFallocate",               &Audit::inPlaceWithoutFallocate},
    {"F5KilledDuringAnInPlaceSave",             &Audit::killedDuringAnInPlaceSave},
    {"F6ChartThroughLinksInAGroupStickyFolder", &Audit::chartThroughLinksInAGroupStickyFolder},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Audit, testing::ValuesIn(kAuditCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
