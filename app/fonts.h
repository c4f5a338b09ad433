#pragma once

#include <QFont>

// The window's font: Tahoma, 8 points at 96 dpi (11 pixels). Where Tahoma
// is not installed, a free font with Tahoma's metrics is loaded if one is
// on the machine, otherwise a narrow sans serif stands in, so that the
// captions fit the fixed layout.
void provideTahoma();
QFont windowFont();
