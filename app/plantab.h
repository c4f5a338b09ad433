#pragma once

#include <QWidget>
#include <optional>

#include "results/cyclechart.h"
#include "results/plan.h"
#include "results/summarytext.h"

class QLabel;
class QPalette;
class QPixmap;
class QTableWidget;

// "План на год" of the results window: the plan's table, the verdict (red
// when the plan does not fit), the year bar and, when a product is heated or
// cooled by a carrier, the utilities. Without a plan it says why.
class PlanTab : public QWidget {
    Q_OBJECT
public:
    PlanTab(char decimalSeparator, QWidget* parent = nullptr);

    void showPlan(const results::PlanResults& plan);
    void showNoPlan(const QString& why);

    QTableWidget* table() const { return table_; }
    QLabel* verdict() const { return verdict_; }
    // "Больше всего времени занимает…", in the text colour whatever the verdict.
    QLabel* busiest() const { return busiest_; }
    QTableWidget* utilities() const { return utilities_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showUtilities(const results::PlanResults& plan);

    std::optional<results::PlanResults> plan_;
    bool inPaletteChange_ = false;
    char decimalSeparator_;
    QLabel* fund_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* busiest_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* utilitiesBasis_ = nullptr;
    QTableWidget* utilities_ = nullptr;
};

// A long column title on two lines, broken at the space nearest its middle,
// so that a table fits the window without scrolling sideways.
QString onTwoLines(const QString& title);

// An SVG document drawn at `scale` times its size for a screen of `pixelRatio`.
QPixmap renderSvg(const QByteArray& svg, qreal scale, qreal pixelRatio);

// The charts' colours on a palette: its window, text and mid colours, and a
// red that reads on its window colour.
results::ChartColors chartColorsOf(const QPalette& colors);

// Fills `widget`, already sized to the table, with its header and cells;
// numbers (every column but the first) right-aligned. The summary and the
// plan show their tables alike.
void fillTextTable(QTableWidget* widget, const results::TextTable& table);
