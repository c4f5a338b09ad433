#pragma once

#include <QProxyStyle>
#include <QString>

class Dialogs;

// "Obsidian": Qt's Fusion style with indicators of our own and a dark
// palette (its standard one); the light look uses it with defaultPalette().
class ObsidianStyle : public QProxyStyle {
    Q_OBJECT
public:
    ObsidianStyle();
    QPalette standardPalette() const override;
    // Fusion derives its outlines from the window colour, which leaves
    // edits, check boxes and radio buttons without a visible edge on a dark
    // palette; these are drawn with a light edge instead.
    // Classic 13-pixel indicators with a small gap keep the check box
    // captions within the classic widths.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// The default look's palette (Fusion's) with a selection dark enough for
// white text to read on it (Fusion's own reaches 3,7:1 only).
QPalette defaultPalette();

// Applies the visual style of that name to the application. An unknown name
// shows "Style 'NAME' not found" in the error box and keeps the current look.
bool applyVisualStyle(const QString& name, Dialogs& dialogs);
