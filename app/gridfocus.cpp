/*
 * Follows the application's focus changes and recolours the selection of each grid through its
 * palette. Whether a grid is subdued is kept as a dynamic property on the grid itself, which
 * showFocused uses to skip needless palette changes and looksFocused reads back.
 */
#include "app/gridfocus.h"

#include <QApplication>
#include <QPalette>
#include <utility>

#include "app/stringgrid.h"

namespace {

constexpr const char* kSubdued = "kalmenoSubduedSelection";

// Two thirds of the way from the accent to the cells' own colour.
QColor subdued(const QPalette& palette) {
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // For a channel with accent 0 and base 255 this gives (0 + 510) / 3 = 170.
    return QColor((accent.red() + 2 * base.red()) / 3, (accent.green() + 2 * base.green()) / 3,
                  (accent.blue() + 2 * base.blue()) / 3);
}

void showFocused(StringGrid* grid, bool focused) {
    // A property never set reads as false, so a new grid counts as focused and the constructor's
    // first pass does subdue it.
    if (grid->property(kSubdued).toBool() == !focused) {
        return;
    }
    grid->setProperty(kSubdued, !focused);
    // The palette the grid inherits from its page holds the full colours.
    const QPalette inherited = grid->parentWidget()->palette();
    QPalette palette = grid->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(
            group, QPalette::Highlight,
            focused ? inherited.color(group, QPalette::Highlight) : subdued(inherited));
        // The subdued background lies near the base colour, so the ordinary text colour goes on
        // it.
        palette.setColor(group, QPalette::HighlightedText,
                         focused ? inherited.color(group, QPalette::HighlightedText)
                                 : inherited.color(group, QPalette::Text));
    }
    grid->setPalette(palette);
}

}  // namespace

GridFocus::GridFocus(std::vector<StringGrid*> grids, QObject* parent)
    : QObject(parent), grids_(std::move(grids)) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
    // All start subdued; follow then restores the one that already has the focus, if any.
    for (StringGrid* grid : grids_) {
        showFocused(grid, false);
    }
    follow(QApplication::focusWidget());
}

bool GridFocus::looksFocused(const StringGrid* grid) {
    return !grid->property(kSubdued).toBool();
}

// Focus that leaves for a menu, a box or another program changes nothing.
void GridFocus::follow(QWidget* focused) {
    // The first grid's window stands for all of them, so the list must not be empty.
    if (focused == nullptr || focused->window() != grids_.front()->window()) {
        return;
    }
    for (StringGrid* grid : grids_) {
        // The ancestor test keeps a grid in full colour while its cell editor has the focus. Focus
        // on another widget of the window subdues them all.
        showFocused(grid, grid == focused || grid->isAncestorOf(focused));
    }
}
