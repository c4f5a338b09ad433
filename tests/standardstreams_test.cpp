// Standard descriptors that the program was started without.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "project/standardstreams.h"

namespace {

bool isNull(int fd) {
    struct stat opened {};
    struct stat null {};
    return ::fstat(fd, &opened) == 0 && ::stat("/dev/null", &null) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == null.st_rdev;
}

// In a child without `closed` of 0, 1 and 2: which ones were found closed,
// and whether each of 0-2 is then open on /dev/null ('n') or still the one it
// had ('o'); then whether the next descriptor opened comes after them.
std::string afterStartWithout(std::initializer_list<int> closed) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Standard descriptors that are surely not /dev/null to begin with.
        int own[2];
        if (::pipe(own) != 0 || ::dup2(own[0], 0) < 0 || ::dup2(own[1], 1) < 0 ||
            ::dup2(own[1], 2) < 0) {
            ::_exit(1);
        }
        for (const int fd : closed) {
            ::close(fd);
        }
        const project::StandardStreams found = project::openClosedStandardStreams();
        std::string result;
        result += found.inputWasClosed ? 'c' : '-';
        result += found.outputWasClosed ? 'c' : '-';
        result += found.errorWasClosed ? 'c' : '-';
        result += ' ';
        for (int fd = 0; fd <= 2; ++fd) {
            result += isNull(fd) ? 'n' : 'o';
        }
        const int next = ::open("/dev/null", O_RDONLY);
        result += next > STDERR_FILENO ? " after" : " instead";
        [[maybe_unused]] const ssize_t sent = ::write(pipe[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[64];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnNullAndNoLaterDescriptorTakesTheirPlace) {
    EXPECT_EQ(afterStartWithout({}), "--- ooo after");
    EXPECT_EQ(afterStartWithout({1}), "-c- ono after");
    EXPECT_EQ(afterStartWithout({0, 2}), "c-c non after");
    EXPECT_EQ(afterStartWithout({0, 1, 2}), "ccc nnn after");
}

}  // namespace
