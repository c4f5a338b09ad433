#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QGroupBox;

// The help behind a "[?]" in a group box caption: hovering over the caption
// line or clicking it shows `text` as a tooltip; the mouse pointer over the
// caption becomes the question-mark pointer. The caption itself stays as it
// is. The text also serves as the box's "What's This?" help.
class CaptionHelp : public QObject {
    Q_OBJECT
public:
    CaptionHelp(QGroupBox* box, const QString& text);

    // The line of the caption, in the box's coordinates.
    static QRect captionRect(const QGroupBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QPoint& globalPos);
    void followPointer(const QPoint& pos);

    QGroupBox* box_;
    QString text_;
};
