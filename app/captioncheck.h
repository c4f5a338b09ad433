#pragma once

#include <QStringList>

class QWidget;

// Captions under `root` that their widgets cut, in the font each widget
// draws with: labels that run into a neighbour or past their parent, check
// boxes, radio buttons, push buttons and group boxes too narrow for their
// text, and fixed grid cells that would be elided. Only widgets that show
// when `root` shows are looked at. Each entry names the widget and its text
// with the width it needs and the width it has.
QStringList clippedCaptions(const QWidget* root);
