#pragma once

#include <QObject>
#include <vector>

class StringGrid;
class QWidget;

// Of several grids, the one with the keyboard focus (its cell editor
// included) shows its current cell and selection in the full accent colour;
// the others show theirs subdued, so that where typing goes is plain.
class GridFocus : public QObject {
    Q_OBJECT
public:
    GridFocus(std::vector<StringGrid*> grids, QObject* parent);

    static bool looksFocused(const StringGrid* grid);

private:
    void follow(QWidget* focused);

    std::vector<StringGrid*> grids_;
};
