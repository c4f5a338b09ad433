/*
 * Checks the Russian wording of save failures. English reasons, some taken from the system's own
 * error texts, go through `reasonText`, and a `SaveError` goes through `messageOf`, which puts the
 * file's path before the translated reason. A reason with no translation must come back unchanged.
 */
#include "app/russianerrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "project/atomicfile.h"

namespace {

struct Reason {
    std::string english;
    const char* russian;
};

// GoogleTest prints a parameter with this operator, so a failed case shows its English text
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reason& reason) {
    return out << '"' << reason.english << '"';
}

class ReasonInRussian : public ::testing::TestWithParam<Reason> {};

// The reasons a save in a shared folder can give, as the box shows them.
TEST_P(ReasonInRussian, IsShownInRussian) {
    EXPECT_EQ(russianerrors::reasonText(GetParam().english).toStdString(), GetParam().russian);
}

// The system's reason is appended to this prefix, and both halves must come out translated in one
// sentence.
const std::string kInPlace =
    "The file was being written in place, and the write failed, so it may be incomplete: ";

// clang-format off
INSTANTIATE_TEST_SUITE_P(SharedFolderSaves, ReasonInRussian, ::testing::Values(
    Reason{std::strerror(EACCES),                            "Отказано в доступе"},
    Reason{"Another program keeps the file locked",          "Файл заблокирован другой программой"},
    Reason{"The file was moved or replaced during the save", "Файл был перемещен или заменен во время сохранения"},
    Reason{kInPlace + std::strerror(ENOSPC),
           "Файл записывался на месте, и запись не удалась, поэтому он может быть неполным: "
           "На устройстве не осталось места"},
    Reason{"Something else entirely",                        "Something else entirely"}));
// clang-format on

TEST(SaveErrorInRussian, NamesTheFileAndTheReason) {
    const project::SaveError error("/tmp/plant.ini", "Another program keeps the file locked");
    EXPECT_EQ(russianerrors::messageOf(error).toStdString(),
              "Не удается создать файл \"/tmp/plant.ini\". Файл заблокирован другой программой");
}

}  // namespace
