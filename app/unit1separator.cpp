// The main window's decimal separator: the edit menu's choice, the status
// bar's note, and the offer to switch when an input reads with the other one.
#include "app/unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <string>

#include "app/cyclechartwindow.h"
#include "app/dialogs.h"
#include "app/windowparts.h"
#include "numbers/separatorhint.h"
#include "userlocale/decimalseparator.h"

using windowparts::choiceFor;

namespace {

// The ratio a new project starts with, in the separator's writing.
std::string defaultRatio(char decimalSeparator) {
    // The std::string comes first because adding a char to a bare literal would be pointer
    // arithmetic. A comma gives "0,5", a point "0.5".
    return std::string("0") + decimalSeparator + "5";
}

const char* separatorName(char decimalSeparator) {
    return decimalSeparator == ',' ? "запятая" : "точка";
}

}  // namespace

// The system's separator is tested first: where the locale uses a comma, ',' yields System rather
// than Comma, and the choice keeps following the locale.
settings::SeparatorChoice windowparts::choiceFor(char decimalSeparator) {
    if (decimalSeparator == userlocale::userDecimalSeparator()) {
        return settings::SeparatorChoice::System;
    }
    return decimalSeparator == ',' ? settings::SeparatorChoice::Comma
                                   : settings::SeparatorChoice::Point;
}

void TForm1::buildSeparatorMenu() {
    QMenu* menu = editMenu_->addMenu(QStringLiteral("&Десятичный разделитель"));
    menu->setObjectName(QStringLiteral("separatorMenu"));
    auto* group = new QActionGroup(menu);
    const QString texts[] = {QStringLiteral("&Как в системе"), QStringLiteral("&Запятая"),
                             QStringLiteral("&Точка")};
    // The loop index is at once the position in texts, the enum value and the slot in
    // separatorItems_, so the order of the texts must stay that of SeparatorChoice. The action
    // group is exclusive, so checking one item unchecks the others.
    for (int i = 0; i < 3; ++i) {
        const auto choice = static_cast<settings::SeparatorChoice>(i);
        separatorItems_[i] = menu->addAction(
            texts[i], this, [this, choice] { chooseDecimalSeparator(choice, true); });
        separatorItems_[i]->setCheckable(true);
        group->addAction(separatorItems_[i]);
    }
    separatorItems_[static_cast<int>(separatorChoice_)]->setChecked(true);
}

// Open edits are finished first, while the old separator still applies. `keep` decides whether the
// choice is also stored in the settings. Checking the menu item emits toggled, not triggered, so
// this method does not call itself.
void TForm1::chooseDecimalSeparator(settings::SeparatorChoice choice, bool keep) {
    finishEditing();
    const char before = decimalSeparator_;
    separatorChoice_ = choice;
    decimalSeparator_ = settings::separatorOf(choice, systemDecimalSeparator());
    separatorItems_[static_cast<int>(choice)]->setChecked(true);
    if (keep) {
        settings::setSeparatorChoice(choice);
    }
    // The ratio is no project input: the start value follows the separator.
    if (model_.EditRatioV_H == defaultRatio(before)) {
        // Just the untouched start value is rewritten: "0,5" becomes "0.5", while a ratio such as
        // "0,7" stays as typed.
        model_.EditRatioV_H = defaultRatio(decimalSeparator_);
        refreshAll();
    }
    // The chart window writes its numbers with the separator it was made with.
    if (chartWindow_ != nullptr && before != decimalSeparator_) {
        // Visibility must be read before the window is deleted. A hidden chart window is dropped
        // without being opened again.
        const bool shown = chartWindow_->isVisible();
        delete chartWindow_;
        chartWindow_ = nullptr;
        if (shown) {
            openCycleChart();
        }
    }
    updateSeparatorStatus();
}

void TForm1::updateSeparatorStatus() {
    QString text = QStringLiteral("Десятичный разделитель: %1")
                       .arg(QString::fromUtf8(separatorName(decimalSeparator_)));
    if (separatorChoice_ == settings::SeparatorChoice::System) {
        text += QStringLiteral(" (как в системе)");
    }
    separatorStatus_->setText(text);
}

void TForm1::reportUnreadable(const char* error) {
    const char other = decimalSeparator_ == ',' ? '.' : ',';
    // Without a hint that the other separator explains the failure, the plain error is shown and
    // nothing is offered.
    if (!numbers::separatorHint(error, decimalSeparator_)) {
        dialogs_->error(this, QString::fromUtf8(error));
        return;
    }
    const QString text =
        QString::fromUtf8(error) + QLatin1Char('\n') +
        QStringLiteral("Число записано с разделителем «%1», а выбран разделитель «%2».")
            .arg(QString(QLatin1Char(other)), QString(QLatin1Char(decimalSeparator_)));
    if (!dialogs_->offer(this, text,
                         QStringLiteral("Выбрать «%1» и рассчитать").arg(QLatin1Char(other)))) {
        return;
    }
    // choiceFor may return System here, if the other separator is the locale's. The lambda takes
    // the choice by value because it runs after this method has returned, and the switch comes
    // before the new calculation so that the inputs are read with it.
    const settings::SeparatorChoice choice = choiceFor(other);
    // After the command that failed has ended.
    QTimer::singleShot(0, this, [this, choice] {
        chooseDecimalSeparator(choice, true);
        РасчитатьClick();
    });
}
