// Saving into folders that others share: links that the system would not
// follow for this user, ACLs and extended attributes, and saves of one file
// at the same time.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

#include "form/form.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"
#include "tests/rowprint.h"

namespace {

namespace fs = std::filesystem;
using form::Form;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 65533;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string demoProject() {
    return std::string(KALMENO_SOURCE_DIR) + "/examples/demo.ini";
}

Form projectForm(int products, const std::string& tag) {
    Form form;
    form.setSpinEdit3(products);
    form.SpinEdit3Change();
    for (int row = 1; row <= products; ++row) {
        form.StringGrid1.setCell(1, row, tag + std::to_string(row));
        form.StringGrid12.setCell(1, row, tag + "," + std::to_string(row));
    }
    form.rowListHeat[0].startTemp = tag;
    return form;
}

std::string described(const Form& form) {
    std::string out = std::to_string(form.SpinEdit3()) + ":";
    for (int row = 1; row < form.StringGrid1.RowCount(); ++row) {
        out += form.StringGrid1.Cells(1, row) + "|" + form.StringGrid12.Cells(1, row) + "|";
    }
    return out + form.rowListHeat[0].startTemp;
}

// Two saves of different projects into one file at once: each succeeds,
// and the file then holds one of the two whole.
TEST(ConcurrentSaves, BothSucceedAndTheFileIsOneOfTheTwoWhole) {
    const TempFolder folder("kalmeno-shared");
    const std::string plant = folder.file("plant.ini");
    const Form first = projectForm(3, "a");
    const Form second = projectForm(2, "b");
    for (int round = 0; round < 50; ++round) {
        std::latch start(2);
        std::string failures[2];
        const auto save = [&](const Form& form, std::string& failure) {
            start.arrive_and_wait();
            try {
                project::saveProject(form, plant);
            } catch (const project::SaveError& error) {
                failure = error.what();
            }
        };
        std::thread one(save, std::cref(first), std::ref(failures[0]));
        std::thread two(save, std::cref(second), std::ref(failures[1]));
        one.join();
        two.join();
        EXPECT_EQ(failures[0], "") << "round " << round;
        EXPECT_EQ(failures[1], "") << "round " << round;
        Form opened;
        project::loadProject(opened, plant);
        EXPECT_THAT(described(opened), testing::AnyOf(described(first), described(second)))
            << "round " << round;
    }
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

// An access ACL in the file system's own form: the owner, one more user, the
// owning group, the mask and the others.
std::string accessAcl(uid_t user, unsigned userPerms, unsigned groupPerms, unsigned mask) {
    std::string acl;
    const auto add32 = [&acl](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            acl += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const auto add16 = [&acl](unsigned value) {
        acl += static_cast<char>(value & 0xFF);
        acl += static_cast<char>((value >> 8) & 0xFF);
    };
    const auto entry = [&](unsigned tag, unsigned perms, std::uint32_t id) {
        add16(tag);
        add16(perms);
        add32(id);
    };
    constexpr std::uint32_t kUndefined = UINT32_MAX;
    add32(2);  // the format's version
    entry(0x01, 6, kUndefined);
    entry(0x02, userPerms, user);
    entry(0x04, groupPerms, kUndefined);
    entry(0x10, mask, kUndefined);
    entry(0x20, 0, kUndefined);
    return acl;
}

std::optional<std::string> attributeOf(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

struct Writer {
    const char* name;
    std::function<void(const std::string& path)> write;
};

void PrintTo(const Writer& c, std::ostream* os) {
    *os << c.name;
}

// The project save, and the export that the chart and the report go through.
const Writer kWriters[] = {
    {"ProjectSave", [](const std::string& path) { project::saveProject(Form(), path); }},
    {"Export", [](const std::string& path) { project::writeFileAtomically(path, "<svg/>\n"); }},
};

class KeptAttributes : public testing::TestWithParam<Writer> {};

// A 0640 file that one more user may also write: the group keeps "r--" and
// the mask "rw-", as the audit's file had them.
TEST_P(KeptAttributes, AclAndUserAttributeSurviveAndTheModeMeansTheSame) {
    const TempFolder folder("kalmeno-shared");
    const std::string path = folder.file("plant.ini");
    project::saveProject(Form(), path);
    ::chmod(path.c_str(), 0640);
    const std::string acl = accessAcl(kNobody, 6, 4, 6);
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "no ACLs on " << folder.path() << ": " << std::strerror(errno);
    }
    if (::setxattr(path.c_str(), "user.kalmeno.origin", "lab 3", 5, 0) != 0) {
        GTEST_SKIP() << "no user attributes on " << folder.path() << ": " << std::strerror(errno);
    }
    struct stat before {};
    ::stat(path.c_str(), &before);
    GetParam().write(path);
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(attributeOf(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(attributeOf(path, "user.kalmeno.origin"), "lab 3");
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
    EXPECT_THAT(folder.names(), testing::ElementsAre("plant.ini"));
}

// A file without an ACL in a folder with a default one stays without.
TEST_P(KeptAttributes, AFileWithoutAclGetsNoneFromItsFolder) {
    const TempFolder folder("kalmeno-shared");
    const std::string path = folder.file("plant.ini");
    project::saveProject(Form(), path);
    ::chmod(path.c_str(), 0600);
    const std::string acl = accessAcl(kNobody, 7, 7, 7);
    if (::setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) !=
        0) {
        GTEST_SKIP() << "no ACLs on " << folder.path() << ": " << std::strerror(errno);
    }
    GetParam().write(path);
    EXPECT_EQ(attributeOf(path, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

INSTANTIATE_TEST_SUITE_P(Writers, KeptAttributes, testing::ValuesIn(kWriters), rowprint::byName);

// Symbolic links in a sticky world-writable folder: a save follows a link
// there only for its owner or the folder's, as the system does with
// protected_symlinks 1, whatever this machine's setting.
// The files belong to other users, so the cases need root to set them up;
// the saves run as root or, in a child process, as an unprivileged user.
struct LinkCase {
    const char* name;
    uid_t saver;        // who saves
    uid_t linkOwner;    // who made the link
    uid_t targetOwner;  // whose file the link points to
    bool dangling;      // the link points to a file that does not exist yet
    bool allowed;       // the system lets the saver write through the link
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class StickyFolder : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "setting up files of other users needs root";
        }
        fs::permissions(folder.path(),
                        fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
        fs::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        fs::create_directory(targets);
        ::chmod(targets.c_str(), 0711);
    }

    // A file of `owner` that only its owner may read and write.
    std::string ownedFile(const std::string& name, uid_t owner) {
        const std::string path = targets + "/" + name;
        writeBytes(path, "victim " + name);
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
        return path;
    }

    void link(const std::string& target, const std::string& path, uid_t owner) {
        fs::create_symlink(target, path);
        EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0);
    }

    TempFolder folder{"kalmeno-shared"};
    std::string shared = folder.file("shared");
    std::string targets = folder.file("targets");
};

// Runs `write` as `user` in a child process: its SaveError text, or "" when
// it wrote.
std::string writeAs(uid_t user, const std::function<void()>& write) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string result;
        if (user != 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
            result = "cannot become the user";
        } else {
            try {
                write();
            } catch (const std::exception& error) {
                result = error.what();
            }
        }
        [[maybe_unused]] const ssize_t sent = ::write(pipe[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

class LinkInStickyFolder : public StickyFolder,
                           public testing::WithParamInterface<std::tuple<LinkCase, Writer>> {};

TEST_P(LinkInStickyFolder, IsWrittenThroughOnlyWhereTheSystemFollowsIt) {
    const auto& [c, writer] = GetParam();
    const std::string target =
        c.dangling ? targets + "/new.ini" : ownedFile("target.ini", c.targetOwner);
    // The target's owner may create files beside it, as a save must.
    ASSERT_EQ(::chown(targets.c_str(), c.targetOwner, c.targetOwner), 0);
    const std::string before = c.dangling ? "" : readBytes(target);
    const std::string path = shared + "/chart.svg";
    link(target, path, c.linkOwner);
    const std::string failure = writeAs(c.saver, [&] { writer.write(path); });
    EXPECT_TRUE(fs::is_symlink(path));
    if (c.allowed) {
        EXPECT_EQ(failure, "");
        EXPECT_NE(readBytes(target), before);
        EXPECT_TRUE(fs::is_regular_file(target));
    } else {
        EXPECT_THAT(failure, testing::EndsWith("Permission denied"));
        EXPECT_EQ(fs::exists(target), !c.dangling);
        EXPECT_EQ(c.dangling ? "" : readBytes(target), before);
    }
    for (const auto& entry : fs::directory_iterator(targets)) {
        EXPECT_THAT(entry.path().string(), testing::Not(testing::EndsWith(".kalmeno-save")));
    }
}

// clang-format off
constexpr LinkCase kLinkCases[] = {
    // name                              saver     link owner    target owner dangling allowed
    {"RootThroughAnotherUsersLink",      0,        kNobody,      0,           false,   false},
    {"RootThroughAnotherUsersDangling",  0,        kNobody,      0,           true,    false},
    {"UserThroughAThirdUsersLink",       kNobody,  kSomeoneElse, kNobody,     false,   false},
    {"RootThroughItsOwnLink",            0,        0,            kNobody,     false,   true},
    {"UserThroughItsOwnLink",            kNobody,  kNobody,      kNobody,     false,   true},
    {"UserThroughItsOwnDanglingLink",    kNobody,  kNobody,      kNobody,     true,    true},
    {"UserThroughTheFolderOwnersLink",   kNobody,  0,            kNobody,     false,   true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, LinkInStickyFolder,
                         testing::Combine(testing::ValuesIn(kLinkCases),
                                          testing::ValuesIn(kWriters)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The audit's reproducer: another user's link in a shared folder while root
// writes a chart there.
TEST_F(StickyFolder, TheChartOfTheCommandLineIsNotWrittenThroughAnotherUsersLink) {
    const std::string victim = ownedFile("victim", 0);
    const std::string path = shared + "/chart.svg";
    link(victim, path, kNobody);
    const std::string command = std::string(KALMENO_CALC_BINARY) + " --decimal-separator , " +
                                demoProject() + " --chart " + path + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readBytes(victim), "victim victim");
}

// The audit's race: the link flips between the other user's own file and
// root's while root saves; no save ever reaches root's file.
TEST_F(StickyFolder, FlippingTheLinkDuringSavesNeverReachesTheVictim) {
    const std::string victim = ownedFile("victim", 0);
    const std::string decoy = ownedFile("decoy", kNobody);
    const std::string path = shared + "/plant.ini";
    link(decoy, path, kNobody);
    std::atomic<bool> saving = true;
    std::thread flipper([&] {
        for (int flip = 0; saving; ++flip) {
            const std::string next = shared + "/next";
            fs::remove(next);
            link(flip % 2 == 0 ? victim : decoy, next, kNobody);
            fs::rename(next, path);
        }
    });
    int refused = 0;
    for (int save = 0; save < 200; ++save) {
        try {
            project::saveProject(Form(), path);
        } catch (const project::SaveError&) {
            ++refused;
        }
    }
    saving = false;
    flipper.join();
    EXPECT_EQ(refused, 200);
    EXPECT_EQ(readBytes(victim), "victim victim");
    EXPECT_EQ(readBytes(decoy), "victim decoy");
}

}  // namespace
