/*
 * Keeps windows within the available area of a screen and carries their geometry over from one
 * showing to the next. The arithmetic sits in fitted, which takes a client rectangle, the area and
 * the frame margins; the other functions supply these from the live window and its screens. Two
 * event filters, owned by the windows they watch, do the recurring work: one saves on hide, the
 * other corrects the position after show. Stored geometry is fitted both when saved and when
 * restored, since the screens may have changed in between.
 */
#include "app/windowfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/settings.h"

namespace windowfit {

namespace {

// Saves a window's place each time it is hidden.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget* window, QString key)
        : QObject(window), window_(window), key_(std::move(key)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide comes from the window system, for instance on minimising, and saves
        // nothing.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
            savePlace(window_, key_);
        }
        return false;
    }

private:
    QWidget* window_;
    QString key_;
};

// Moves a window onto its screen once it has been placed and shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            // The Show event arrives before the placing is finished, so the move waits for the
            // event loop. With the window as context, the call is dropped if the window is
            // destroyed first.
            QTimer::singleShot(0, window_, [window = window_] { moveOnScreen(window); });
        }
        return false;
    }

private:
    QWidget* window_;
};

QRect availableOf(const QScreen* screen) {
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

QMargins frameOf(const QWidget* window) {
    if (!window->isVisible()) {
        return kFrameGuess;
    }
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins real(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    // A window manager that has not framed the window yet reports none.
    return real.isNull() ? kFrameGuess : real;
}

QRect fitted(const QRect& client, const QRect& available, const QMargins& frame) {
    if (client.isEmpty() || available.isEmpty()) {
        return client;
    }
    const QRect room = available.marginsRemoved(frame);
    // The size is cut first, so that neither clamp gets a lower bound above its upper one. In an
    // area of 1000 by 800 at (0, 0), the guessed frame leaves 984 by 756 at (8, 36); a client of
    // 1200 by 500 at (100, 100) becomes 984 by 500 at (8, 100).
    QRect placed(client.topLeft(), client.size().boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - placed.height() + 1));
    return placed;
}

QRect availableFor(const QRect& client) {
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(client);
        const qint64 area = qint64(common.width()) * common.height();
        // On a tie the earlier screen wins; with no overlap the area is 0 and `best` stays null.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return availableOf(best != nullptr ? best : QGuiApplication::primaryScreen());
}

void fitSize(QWidget* window) {
    const QWidget* parent = window->parentWidget();
    const QScreen* screen = parent != nullptr ? parent->window()->screen() : window->screen();
    const QRect available = availableOf(screen);
    if (available.isEmpty()) {
        return;
    }
    const QSize room = available.marginsRemoved(kFrameGuess).size();
    window->resize(window->size().boundedTo(room));
}

void moveOnScreen(QWidget* window) {
    const QRect place = window->geometry();
    const QRect onScreen = fitted(place, availableFor(place), frameOf(window));
    if (onScreen != place) {
        window->setGeometry(onScreen);
    }
}

void moveOnScreenWhenShown(QWidget* window) {
    new ShowWatcher(window);
}

void keepPlace(QWidget* window, const QString& key) {
    const QRect kept = settings::keptGeometry(key);
    if (kept.isValid()) {
        window->setGeometry(fitted(kept, availableFor(kept)));
    } else {
        fitSize(window);
    }
    new PlaceKeeper(window, key);
}

void savePlace(QWidget* window, const QString& key) {
    // normalGeometry is the unmaximised place, so a maximised window does not store the full
    // screen as its size.
    const QRect place =
        window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    settings::setKeptGeometry(key, fitted(place, availableFor(place), frameOf(window)));
}

}  // namespace windowfit
