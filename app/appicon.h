#pragma once

#include <QIcon>

// The window's icon: a stirred batch reactor, drawn at run time.
QIcon appIcon();
