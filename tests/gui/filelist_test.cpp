// The file dialog's list in Russian whatever the system's locale, with
// columns that show what they hold, at a size that fits the screen.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "app/filelist.h"
#include "app/settings.h"
#include "tests/gui/testfolder.h"

namespace {

// The rule behind the size texts is a factor of 1024 per unit with one decimal after a comma: 1023
// stays in bytes, 1024 becomes 1,0 КБ, and 1352 / 1024 = 1.32 becomes 1,3 КБ. Three shifted left
// by 50 is 3 * 1024 ТБ, so 3072,0 ТБ shows that no unit above ТБ is used.
TEST(FileListTest, DatesSizesAndKindsAreWrittenInRussian) {
    EXPECT_EQ(filelist::dateText(QDateTime(QDate(2026, 12, 18), QTime(9, 5))),
              QStringLiteral("18.12.2026 09:05"));
    struct Size {
        qint64 bytes;
        const char* text;
    };
    for (const Size& size :
         {Size{0, "0 байт"}, Size{1023, "1023 байт"}, Size{1024, "1,0 КБ"}, Size{1352, "1,3 КБ"},
          Size{5 * 1024 * 1024, "5,0 МБ"}, Size{qint64(3) << 50, "3072,0 ТБ"}}) {
        EXPECT_EQ(filelist::sizeText(size.bytes), QString::fromUtf8(size.text)) << size.bytes;
    }
    QTemporaryDir folder;
    EXPECT_EQ(filelist::kindText(QFileInfo(folder.path())), QStringLiteral("Папка"));
    // Neither plan.ini nor README is created in the folder, so the kind has to come from the name
    // alone: the suffix in capitals, or plain "Файл" without one.
    EXPECT_EQ(filelist::kindText(QFileInfo(folder.filePath("plan.ini"))),
              QStringLiteral("Файл INI"));
    EXPECT_EQ(filelist::kindText(QFileInfo(folder.filePath("README"))), QStringLiteral("Файл"));
}

class FileDialogTest : public ::testing::Test, protected TestFolder {
protected:
    void SetUp() override {
        project = pathIn(QStringLiteral("plan.ini"));
        // 1352 bytes is the size that must later show as 1,3 КБ. The content is written before the
        // time is set, because a later write would move the modification time.
        writeAll(project, QByteArray(1352, 'x'));
        QFile file(project);
        // ReadWrite keeps the content, where WriteOnly alone would truncate the file to 0 bytes;
        // setFileTime needs the file open.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(9, 5)),
                                     QFileDevice::FileModificationTime));
    }

    // Shows the toolkit's own dialog (the one the program meets where the
    // desktop has none) on the folder, once the folder is listed.
    void showOnFolder(QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        filelist::prepare(dialog);
        dialog.setDirectory(folder.path());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // "treeView" is the object name inside the toolkit's widget dialog, so this lookup relies
        // on the native dialog being switched off above.
        view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The file system model lists a folder in the background, so the row can appear well after
        // the window does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return projectRow().isValid(); }));
        QApplication::processEvents();
    }

    // Searches the rows under the view's root afresh on each call, so no index is held while the
    // model fills or sorts. An invalid index means the file is not listed yet, which is what
    // showOnFolder polls for.
    QModelIndex projectRow() const {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() == QStringLiteral("plan.ini")) {
                return model->index(row, 0, root);
            }
        }
        return {};
    }

    // Columns are 0 name, 1 size, 2 kind and 3 date. Without a project row the result is an empty
    // string.
    QString shown(int column) const {
        return projectRow().siblingAtColumn(column).data().toString();
    }

    QString project;
    QTreeView* view = nullptr;
};

TEST_F(FileDialogTest, TheListShowsRussianTextsInColumnsWideEnoughForThem) {
    QFileDialog dialog;
    showOnFolder(dialog);
    EXPECT_EQ(shown(1), QStringLiteral("1,3 КБ"));
    EXPECT_EQ(shown(2), QStringLiteral("Файл INI"));
    EXPECT_EQ(shown(3), QStringLiteral("18.12.2026 09:05"));
    const QFontMetrics metrics = view->fontMetrics();
    for (int column = 0; column < 4; ++column) {
        // Strictly greater, since a column exactly as wide as its text leaves no room for the
        // cell's margins and the text would be cut short.
        EXPECT_GT(view->columnWidth(column), metrics.horizontalAdvance(shown(column)))
            << "column " << column;
    }
    const QHeaderView* header = view->header();
    EXPECT_LE(header->length(), view->viewport()->width()) << "the columns need a scroll bar";
}

TEST_F(FileDialogTest, TheSizeOfTheLastDialogIsKeptAndFittedToTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QFileDialog first;
        showOnFolder(first);
        EXPECT_TRUE(available.contains(first.frameGeometry())) << "the first dialog fits";
        // The size must differ from the one prepare gave, or the next dialog would match it even
        // if nothing had been remembered. Shrinking also keeps it within the screen, so fitting
        // has no reason to change it.
        first.resize(first.width() - 40, first.height() - 30);
        filelist::rememberSize(first);
        // Read back after the resize rather than computed, because a dialog's minimum size can
        // stop it from shrinking by the full 40 and 30.
        const QSize chosen = first.size();
        QFileDialog next;
        filelist::prepare(next);
        EXPECT_EQ(next.size(), chosen);
    }
    // Replaces the kept size with one far beyond the screen; width and height must each be cut to
    // the available area, even in a dialog that is not shown.
    settings::setKeptGeometry(QStringLiteral("fileDialog"), QRect(0, 0, 100000, 100000));
    QFileDialog absurd;
    filelist::prepare(absurd);
    EXPECT_LE(absurd.width(), available.width());
    EXPECT_LE(absurd.height(), available.height());
}

}  // namespace
