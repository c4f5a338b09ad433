#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The user guide: the HTML page that `cmake --install` and the package put
// beside the programs, opened in the user's browser.
namespace helpaction {

// The installed guide (…/share/doc/kalmeno/guide.html next to the program's
// bin/), else the one the build made; empty when neither exists.
QString guidePath();

// Hands the guide to the desktop; an error box says why when there is none
// or no program takes it.
void openGuide(QWidget* parent, Dialogs& dialogs);

}  // namespace helpaction
