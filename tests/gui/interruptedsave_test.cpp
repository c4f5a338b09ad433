// Opening a project whose last save in place was interrupted: the window
// offers the copy of its content from before that save.
#include <gtest/gtest.h>

#include <QFile>
#include <QSpinBox>
#include <memory>
#include <vector>

#include "tests/gui/windowfixture.h"

namespace {

// The fake dialogs, answering the offer of a remedy as told.
class OfferingDialogs : public FakeDialogs {
public:
    bool offer(QWidget*, const QString& text, const QString& action) override {
        offers.push_back(text);
        actions.push_back(action);
        return takeOffer;
    }

    std::vector<QString> offers;
    std::vector<QString> actions;
    bool takeOffer = false;
};

// plant.ini holds the start of a one-product project, cut as a killed save
// in place may leave it; its copy beside it holds the whole plan.ini.
const QByteArray kCut = "[Step1]\r\nNumbOfProd=1\r\n[BatchSize]\r\n1_1=";

class InterruptedSaveTest : public ::testing::Test, public TestFolder {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        writeAll(plant, kCut);
        writeAll(copy, readAll(example("plan.ini")));
        window = std::make_unique<TForm1>(&dialogs, ',');
        dialogs.openName = plant;
    }

    int products() const {
        return window->findChild<QSpinBox*>(QStringLiteral("SpinEdit3"))->value();
    }

    OfferingDialogs dialogs;
    std::unique_ptr<TForm1> window;
    const QString plant = pathIn(QStringLiteral("plant.ini"));
    const QString copy = pathIn(QStringLiteral(".plant.ini.kalmeno-backup"));
};

TEST_F(InterruptedSaveTest, TheCopyTakenOpensUnderTheFilesNameAndTheSaveRemovesIt) {
    dialogs.takeOffer = true;
    window->N4Click();
    ASSERT_EQ(dialogs.offers.size(), 1u);
    EXPECT_EQ(dialogs.offers[0],
              QStringLiteral("Последнее сохранение файла \"%1\" было прервано, и файл может быть "
                             "неполным. Его содержимое до этого сохранения осталось в копии "
                             "\"%2\".\nОткрыть копию? Файл проекта изменится, только когда вы "
                             "сохраните проект.")
                  .arg(plant, copy));
    EXPECT_EQ(dialogs.actions[0], QStringLiteral("Открыть копию"));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(products(), 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kalmeno — plant.ini*"));
    window->N3Click();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(readAll(plant).contains("NumbOfProd=3"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kalmeno — plant.ini"));
}

TEST_F(InterruptedSaveTest, TheCopyDeclinedLeavesItAndOpensTheFileAsItIs) {
    window->N4Click();
    ASSERT_EQ(dialogs.offers.size(), 1u);
    EXPECT_EQ(products(), 1);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(readAll(plant), kCut);
}

}  // namespace
