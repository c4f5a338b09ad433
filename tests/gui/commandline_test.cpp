// The window program answers --help and --version without a display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// `status` stays -1 when the shell could not be started or the program did not exit by itself.
struct AppRun {
    int status = -1;
    std::string out;
};

AppRun runWithoutDisplay(const std::string& arguments) {
    // The variables are removed for the child alone. The quotes keep a path with spaces together,
    // while `arguments` is left for the shell to split. Standard error is dropped, so `out` is
    // standard output.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(KALMENO_APP_BINARY) + "' " + arguments + " 2>/dev/null";
    AppRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads to the end before pclose(), so that a long output cannot leave the child blocked on a
    // full pipe.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), got);
    }
    const int raw = pclose(pipe);
    // pclose() gives a wait status, not the exit code: exit code 1 arrives as 256 on Linux and is
    // unpacked to 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(AppCommandLine, VersionComesFromTheProject) {
    const AppRun run = runWithoutDisplay("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("kalmeno (Kalmeno) ") + KALMENO_VERSION + "\n");
}

TEST(AppCommandLine, HelpNamesTheProjectArgumentAndTheCalculator) {
    const AppRun run = runWithoutDisplay("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith("Usage: kalmeno [--decimal-separator SEP] [PROJECT.ini]"));
    EXPECT_THAT(run.out, HasSubstr("kalmeno-calc"));
}

}  // namespace
