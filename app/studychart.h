#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// Load (or cost) of each candidate against its apparatus volume: a line
// through the solved candidates, the recommended one marked, both axes with
// ticks and titles; without points it says why.
class StudyChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double volume = 0;
        double value = 0;
        bool recommended = false;
    };

    explicit StudyChart(char decimalSeparator, QWidget* parent = nullptr);

    // `emptyReason` is shown when there are no points.
    void setPoints(std::vector<Point> points, const QString& valueTitle,
                   const QString& emptyReason = QString());
    const std::vector<Point>& points() const { return points_; }
    const QString& emptyReason() const { return emptyReason_; }

    // Round tick values from 0 to at least `most`: steps of 1, 2 or 5 times a
    // power of ten, about `count` of them.
    static std::vector<double> ticks(double most, int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label(double value) const;

private:
    std::vector<Point> points_;
    QString valueTitle_;
    QString emptyReason_;
    char decimalSeparator_;
};
