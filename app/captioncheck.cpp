/*
 * Walks the widgets under a root and reports captions that need more pixels than the present
 * layout gives them. clippedCaptions picks a check by widget type; the check measures the text
 * with textWidth, takes the room from geometry or from the style, and appends a line made by
 * describe to the one list passed along by reference. The widgets are read and not changed, so the
 * answer holds for the geometry, font and style they have at the moment of the call.
 */
#include "app/captioncheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "app/gridmodel.h"
#include "app/stringgrid.h"

namespace {

// The width of the widest line of `text` as the widget draws it; a single
// '&' marks a mnemonic and takes no room.
int textWidth(const QWidget* widget, const QString& text) {
    const QFontMetrics metrics(widget->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, line).width());
    }
    return widest;
}

QString describe(const QWidget* widget, const QString& text, int needed, int available) {
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    return QStringLiteral("%1 \"%2\": needs %3 px, has %4 px")
        .arg(name, text)
        .arg(needed)
        .arg(available);
}

void checkWidth(QStringList& clipped, const QWidget* widget, const QString& text, int available) {
    const int needed = textWidth(widget, text);
    if (needed > available) {
        clipped << describe(widget, text, needed, available);
    }
}

// A label is sized to its text; it is cut where a sibling lies over the
// text or the parent ends before it.
void checkLabel(QStringList& clipped, const QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap() || !label->parentWidget()) {
        return;
    }
    // The text's rectangle in the parent's coordinates, which siblings' geometry uses too. Its
    // width is what the text needs, not what the label has, so it can reach beyond the label.
    const QRect text(label->geometry().topLeft() + label->contentsRect().topLeft(),
                     QSize(textWidth(label, label->text()), label->contentsRect().height()));
    const QWidget* parent = label->parentWidget();
    // Both right() values are the last pixel inside, so text that ends exactly at the edge passes.
    // Text at 150 that needs 60 pixels ends at 209; in a parent 200 wide that is past 199, and the
    // entry says it has 50.
    if (text.right() > parent->rect().right()) {
        clipped << describe(label, label->text(), text.width(), parent->width() - text.left()) +
                       QStringLiteral(" (the edge of ") + parent->objectName() + ')';
    }
    // children() also holds objects that are not widgets, such as layouts; the cast gives null for
    // them. Each overlapping sibling adds its own entry.
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && sibling != label && !sibling->isHidden() &&
            sibling->geometry().intersects(text)) {
            clipped << describe(label, label->text(), text.width(), sibling->x() - text.left()) +
                           QStringLiteral(" (under ") + sibling->objectName() + ')';
        }
    }
}

void checkButton(QStringList& clipped, const QAbstractButton* button) {
    if (button->text().isEmpty()) {
        return;
    }
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The indicator of a check box or radio button takes part of the width, so the style is asked
    // for the contents area that fits the type. Other buttons, such as a QToolButton, are not
    // measured.
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (!qobject_cast<const QPushButton*>(button)) {
        return;
    }
    const QRect area = button->style()->subElementRect(contents, &option, button);
    checkWidth(clipped, button, button->text(), area.width());
}

// The title is drawn where the style puts its label and cut at the box.
void checkGroupBox(QStringList& clipped, const QGroupBox* box) {
    if (box->title().isEmpty()) {
        return;
    }
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat()) {
        option.features |= QStyleOptionFrame::Flat;
    }
    const QRect title =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = textWidth(box, box->title());
    // The room runs from the label's left edge to the right edge of the box. A negative left edge
    // counts as zero, so the room is never more than the box's width.
    const int available = box->width() - std::max(0, title.left());
    if (needed > available) {
        clipped << describe(box, box->title(), needed, available);
    }
}

// Fixed cells are drawn by the item delegate, which elides what does not fit
// between its text margins.
void checkGrid(QStringList& clipped, const StringGrid* grid) {
    const QAbstractItemModel* cells = grid->model();
    // The delegate keeps the focus frame margin plus one pixel free on each side: with a metric of
    // 2, a text needs 2 * (2 + 1) = 6 pixels beyond its own width.
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const auto* model = grid->gridModel();
    const bool headerRow = !grid->horizontalHeader()->isHidden();
    const bool labelColumn = !grid->verticalHeader()->isHidden();
    const int labelWidth = grid->verticalHeader()->width() - 1;
    for (int row = 0; row < cells->rowCount(); ++row) {
        for (int col = 0; col < cells->columnCount(); ++col) {
            const QModelIndex index = cells->index(row, col);
            // Row 0 counts while the horizontal header shows, column 0 while the vertical one
            // does. In that case column 0 is measured by the vertical header's width, not by its
            // own section.
            const bool shown = (row == 0 && headerRow) || (col == 0 && labelColumn);
            if (!shown || !model->isFixed(index)) {
                continue;
            }
            const int width = col == 0 && labelColumn
                                  ? labelWidth
                                  : grid->horizontalHeader()->sectionSize(col) - 1;
            const QString text = index.data().toString();
            const int needed = textWidth(grid, text) + margins;
            if (needed > width) {
                clipped << describe(grid, text, needed, width) +
                               QStringLiteral(" (cell %1, %2)").arg(col).arg(row);
            }
        }
    }
}

}  // namespace

QStringList clippedCaptions(const QWidget* root) {
    QStringList clipped;
    for (const QWidget* widget : root->findChildren<const QWidget*>()) {
        // Pages of a tab widget other than the current one are hidden and so passed over; to check
        // them, the caller has to switch pages and call again.
        if (!widget->isVisibleTo(root)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            checkLabel(clipped, label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            checkButton(clipped, button);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            checkGroupBox(clipped, box);
        } else if (const auto* grid = qobject_cast<const StringGrid*>(widget)) {
            checkGrid(clipped, grid);
        }
    }
    return clipped;
}
