/*
 * Fills closed standard descriptors with /dev/null and reports which ones were closed. Each is
 * tested just before it is filled, so the report shows its state before this call.
 */
#include "project/standardstreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace project {

namespace {

bool isClosed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// The lowest free descriptor is `fd` itself when those below it are open.
void openOnNull(int fd) {
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

}  // namespace

StandardStreams openClosedStandardStreams() {
    StandardStreams closed;
    bool* const wasClosed[] = {&closed.inputWasClosed, &closed.outputWasClosed,
                               &closed.errorWasClosed};
    // Ascending order matters: with the lower descriptors already filled, open returns the one
    // being handled.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        *wasClosed[fd] = isClosed(fd);
        if (*wasClosed[fd]) {
            openOnNull(fd);
        }
    }
    return closed;
}

}  // namespace project
