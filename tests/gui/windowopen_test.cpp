// "Открыть" on files that cannot be read: the error box names the file and
// the reason, and nothing in the window changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>

#include "project/projectfile.h"
#include "tests/gui/windowfixture.h"

namespace {

class OpenTest : public WindowFolderTest {
protected:
    void SetUp() override {
        WindowFolderTest::SetUp();
        dialogs.openName = example("demo.ini");
        window->N4Click();
        ASSERT_TRUE(dialogs.errors.empty());
    }

    // Every count, cell, row edit and tick the user sees.
    QStringList shown() const {
        QStringList texts;
        for (const QSpinBox* spin : window->findChildren<QSpinBox*>()) {
            texts << spin->objectName() + '=' + QString::number(spin->value());
        }
        for (const StringGrid* view : window->findChildren<StringGrid*>()) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int col = 0; col < model->columnCount(); ++col) {
                    texts << view->objectName() + ':' + model->index(row, col).data().toString();
                }
            }
        }
        for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            texts << edit->text();
        }
        for (const QCheckBox* check : window->findChildren<QCheckBox*>()) {
            texts << (check->isChecked() ? "ticked" : "clear");
        }
        return texts;
    }

    // Opens `path` and expects the one error box naming it and the reason,
    // with the window as it was.
    void expectRefused(const QString& path, const QString& reason) {
        const QStringList before = shown();
        dialogs.openName = path;
        window->N4Click();
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors[0],
                  QStringLiteral("Не удается открыть файл \"%1\". %2").arg(path, reason));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(shown(), before);
    }
};

TEST_F(OpenTest, AMissingFileIsNamedWithTheReason) {
    expectRefused(pathIn("none.ini"), "Нет такого файла или каталога");
}

TEST_F(OpenTest, AFolderIsNamedWithTheReason) {
    expectRefused(folder.path(), "Это каталог");
}

TEST_F(OpenTest, APipeIsRefusedWithoutWaiting) {
    const QString path = pathIn("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    expectRefused(path, "Это не обычный файл");
}

TEST_F(OpenTest, AFileOverTheSizeLimitIsRefusedUnread) {
    const QString path = pathIn("huge.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Step1]\nNumbOfProd=2\n");
    ASSERT_TRUE(file.resize(qint64{1} << 40));
    file.close();
    expectRefused(path, "Файл слишком велик (файл проекта занимает не больше 16 MiB)");
}

TEST_F(OpenTest, AFileWithoutReadPermissionIsNamedWithTheReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    const QString path = pathIn("private.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Step1]\nNumbOfProd=2\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    expectRefused(path, "Отказано в доступе");
}

// An empty file holds none of the project's sections: it is named as no
// project, and the window keeps what it shows.
TEST_F(OpenTest, AnEmptyFileIsNamedAsNoProjectAndChangesNothing) {
    const QString path = pathIn("empty.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    expectRefused(path, QString::fromUtf8(project::kNotAProjectFile));
}

// Another program's INI file, even with a section name the project uses, is
// no project: named as such, and the window neither changes nor takes its
// name, so a later save does not go into it.
TEST_F(OpenTest, AnotherProgramsIniIsNamedAsNoProjectAndNotTakenAsTheProject) {
    const QString path = pathIn("otherapp.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[App]\nName=X\n");
    file.close();
    const QString title = window->windowTitle();
    expectRefused(path, QString::fromUtf8(project::kNotAProjectFile));
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_FALSE(title.contains(QStringLiteral("otherapp")));
}

}  // namespace
