#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/dialogs.h"
#include "app/reportactions.h"
#include "app/stringgrid.h"
#include "app/unit1.h"
#include "tests/gui/testfolder.h"

// Records what the window would show in modal boxes and answers the file
// dialogs from preset names, so no test ever blocks on a modal window.
class FakeDialogs : public Dialogs {
public:
    struct About {
        QString title;
        QString text;
    };

    void message(QWidget*, const QString& text) override { messages.push_back(text); }
    void error(QWidget*, const QString& text) override { errors.push_back(text); }
    void about(QWidget*, const QString& title, const QString& text) override {
        abouts.push_back({title, text});
    }
    QString openFileName(QWidget*, const QString& filter, const QString& start) override {
        openFilters.push_back(filter);
        openStarts.push_back(start);
        return openName;
    }
    QString saveFileName(QWidget*, const QString& filter, QString*, const QString& start) override {
        saveFilters.push_back(filter);
        saveStarts.push_back(start);
        return saveName;
    }
    bool askReplace(QWidget*, const QString& path) override {
        replaceAsked.push_back(path);
        return replaceAnswer;
    }
    bool choosePrinter(QWidget*, QPrinter*) override { return false; }
    UnsavedChoice askSaveChanges(QWidget*) override {
        ++saveQuestions;
        return unsavedAnswer;
    }

    std::vector<QString> messages;
    std::vector<QString> errors;
    std::vector<About> abouts;
    std::vector<QString> openFilters;
    std::vector<QString> saveFilters;
    std::vector<QString> openStarts;
    std::vector<QString> saveStarts;
    std::vector<QString> replaceAsked;
    bool replaceAnswer = true;
    QString openName;  // empty: the user cancels
    QString saveName;
    int saveQuestions = 0;
    UnsavedChoice unsavedAnswer = UnsavedChoice::Discard;
};

// A shown main window with a decimal comma and fake dialogs.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TForm1>(&dialogs, ',');
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename W>
    W* find(const char* name) const {
        W* widget = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTabWidget* pages() const { return find<QTabWidget>("PageControl1"); }
    QString currentPage() const { return pages()->currentWidget()->objectName(); }
    void showPage(const char* name) { pages()->setCurrentWidget(find<QWidget>(name)); }

    StringGrid* grid(const char* name) const { return find<StringGrid>(name); }
    // "Сохранить отчет…" and "Печать…" of the report pane.
    ReportActions* reportActions() const { return find<ReportActions>("reportActions"); }
    static QString cell(const StringGrid* view, int col, int row) {
        return view->model()->index(row, col).data().toString();
    }

    // The check boxes of a scroll box's rows, top to bottom.
    std::vector<QCheckBox*> rowChecks(const char* scrollBox) const {
        auto checks = find<QScrollArea>(scrollBox)->widget()->findChildren<QCheckBox*>();
        std::sort(checks.begin(), checks.end(),
                  [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        return {checks.begin(), checks.end()};
    }

    // The four edits of row `row` (from 0), left to right.
    std::vector<QLineEdit*> rowEdits(const char* scrollBox, int row) const {
        std::vector<QLineEdit*> edits;
        for (QLineEdit* edit : find<QScrollArea>(scrollBox)->widget()->findChildren<QLineEdit*>()) {
            if (edit->y() == (row + 1) * 40) {
                edits.push_back(edit);
            }
        }
        std::sort(edits.begin(), edits.end(),
                  [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        return edits;
    }

    static std::vector<bool> enabledStates(const std::vector<QLineEdit*>& edits) {
        std::vector<bool> states;
        for (const QLineEdit* edit : edits) {
            states.push_back(edit->isEnabled());
        }
        return states;
    }

    // Types into a spin edit as a user does: select all, type, Enter.
    static void typeCount(QWidget* spin, const QString& text) {
        spin->setFocus();
        QMetaObject::invokeMethod(spin, "selectAll");
        QTest::keyClicks(spin, text);
    }

    // Starts the in-place editor by typing on the cell, types the rest into
    // the editor and confirms with Enter.
    static void typeIntoCell(StringGrid* view, int col, int row, const QString& text) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, col));
        QTest::keyClicks(view, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter closes the editor once the event loop runs, as it does
        // between a user's keys.
        QCoreApplication::processEvents();
    }

    FakeDialogs dialogs;
    std::unique_ptr<TForm1> window;
};

// A window test with a fresh folder for the files it writes and reads.
class WindowFolderTest : public WindowTest, public TestFolder {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        WindowTest::SetUp();
    }
};
