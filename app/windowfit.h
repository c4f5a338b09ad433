#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// Every window opens within the screen it is on, with its buttons in reach,
// whatever the screen's size and scale factor, and whatever size a past
// session (or a hand-edited settings file) kept for it.
namespace windowfit {

// Room for the frame a window manager puts around a window's client area,
// while the window is not yet shown and its frame is unknown.
inline constexpr QMargins kFrameGuess(8, 36, 8, 8);

// `client` (a window's geometry without its frame) shrunk and moved so that
// with `frame` around it, it lies within `available`. An empty rectangle
// stays as it is.
QRect fitted(const QRect& client, const QRect& available, const QMargins& frame = kFrameGuess);

// The available area of the screen that holds most of `client`; the primary
// screen's when it lies on none.
QRect availableFor(const QRect& client);

// Shrinks a window not yet shown to the available area of the screen it
// will open on (its parent's); where it opens stays the toolkit's choice.
void fitSize(QWidget* window);

// Moves (and if need be shrinks) a shown window so that with its frame it
// lies on its screen: the toolkit centres a dialog over its parent, which
// may push it past the screen's edge.
void moveOnScreen(QWidget* window);
// The same each time the window is shown: for a dialog the toolkit places
// as its modal loop shows it.
void moveOnScreenWhenShown(QWidget* window);

// The window opens where and as large as when it was last hidden (kept under
// `key` across sessions), fitted to the screens there are now; without a
// kept place, at its own size fitted. From then on, each time the window is
// hidden its place is kept, fitted.
void keepPlace(QWidget* window, const QString& key);
// The frame a shown window has; the guess before it is shown and framed.
QMargins frameOf(const QWidget* window);
// Keeps the place of a shown window now, as hiding it would.
void savePlace(QWidget* window, const QString& key);

}  // namespace windowfit
