#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// Load (or cost) of each candidate against its apparatus volume: a line
// through the solved candidates, the recommended one marked.
class StudyChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double volume = 0;
        double value = 0;
        bool recommended = false;
    };

    explicit StudyChart(char decimalSeparator, QWidget* parent = nullptr);

    void setPoints(std::vector<Point> points, const QString& valueTitle);
    const std::vector<Point>& points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label(double value) const;

private:
    std::vector<Point> points_;
    QString valueTitle_;
    char decimalSeparator_;
};
