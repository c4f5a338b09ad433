/*
 * Searches the report pane from a one-line bar and binds the pane's zoom keys. Typing marks the
 * matches and selects one, and Enter or F3 steps on from there. The pane does the searching and
 * holds the selection, so the bar keeps no position of its own.
 */
#include "app/reportfind.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextCursor>
#include <utility>

#include "app/richedit.h"

ReportFind::ReportFind(RichEdit* pane, QWidget* page, QWidget* window,
                       std::function<void()> showPage)
    : QWidget(page),
      pane_(pane),
      field_(new QLineEdit(this)),
      count_(new QLabel(this)),
      showPage_(std::move(showPage)) {
    setObjectName(QStringLiteral("reportFind"));
    auto* caption = new QLabel(QStringLiteral("&Найти:"), this);
    caption->setBuddy(field_);
    field_->setObjectName(QStringLiteral("reportFindField"));
    field_->setAccessibleName(QStringLiteral("Найти в отчете"));
    field_->setClearButtonEnabled(true);
    count_->setObjectName(QStringLiteral("reportFindCount"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addWidget(field_, 1);
    row->addWidget(count_);
    connect(field_, &QLineEdit::textChanged, this, &ReportFind::textChanged);
    connect(field_, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    addShortcuts(page, window);
}

void ReportFind::addShortcuts(QWidget* page, QWidget* window) {
    // A QShortcut works in its parent's whole window by default, unlike the page shortcuts below,
    // which need the focus inside page.
    auto* find = new QShortcut(QKeySequence::Find, window);
    connect(find, &QShortcut::activated, this, [this] {
        // Called unchecked, so the constructor must be given a non-empty function. Selecting the
        // old text afterwards lets typing replace it.
        showPage_();
        field_->setFocus();
        field_->selectAll();
    });
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), page);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { findNext(false); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), page);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] { findNext(true); });
    // The second value is the number of zoom steps, 10 percent each in zoomBy; 0 means back to 100
    // percent. Ctrl+= is bound too because plus often shares that key.
    const std::pair<QKeySequence, int> zooms[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_Minus), -1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_0), 0}};
    for (const auto& [keys, steps] : zooms) {
        auto* zoom = new QShortcut(keys, page);
        zoom->setContext(Qt::WidgetWithChildrenShortcut);
        connect(zoom, &QShortcut::activated, this,
                [this, steps = steps] { steps == 0 ? pane_->resetZoom() : pane_->zoomBy(steps); });
    }
}

void ReportFind::textChanged(const QString& text) {
    const int matches = pane_->markMatches(text);
    count_->setText(text.isEmpty() ? QString() : QStringLiteral("совпадений: %1").arg(matches));
    if (matches > 0) {
        // A longer text may still match where the shorter one did.
        QTextCursor from = pane_->textCursor();
        // A forward search starts at the selection's end. With "ab" selected at 10 to 12 it would
        // miss "abc" at 10, so the cursor is first collapsed to 10.
        from.setPosition(from.selectionStart());
        pane_->setTextCursor(from);
        pane_->findMatch(text, false);
    }
}

void ReportFind::findNext(bool backward) {
    // findMatch wraps round the document, so false means no match anywhere, or an empty text,
    // which is checked apart to keep the label blank.
    if (!pane_->findMatch(field_->text(), backward) && !field_->text().isEmpty()) {
        count_->setText(QStringLiteral("не найдено"));
    }
}
