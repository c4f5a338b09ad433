#pragma once

#include <QString>
#include <exception>
#include <string>

// The window shows every message in Russian. The project files' layer words
// its failures in English (as the command-line calculator prints them);
// here they are put into Russian for the boxes of the window. Other texts
// pass unchanged.
namespace russianerrors {

// A reason of a failed read or write: the C library's text for the usual
// errors, and the project layer's own.
QString reasonText(const std::string& reason);

// The box's text for a failure that ended a command.
QString messageOf(const std::exception& failure);

}  // namespace russianerrors
