#pragma once

namespace project {

// Which of the standard descriptors were closed when the program started.
struct StandardStreams {
    bool inputWasClosed = false;
    bool outputWasClosed = false;
    bool errorWasClosed = false;
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file, pipe or event descriptor the program opens later takes its
// place and receives what is meant for standard output or error. Called
// first thing in main.
StandardStreams openClosedStandardStreams();

}  // namespace project
