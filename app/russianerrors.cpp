/*
 * Puts failures into Russian by recognising their English wording. messageOf() picks the sentence
 * by the exception's type and fills in the path and the reason, which reasonText() looks up first
 * as a whole and then by its beginning. The match is by exact text, so a reworded English reason
 * silently stays English.
 */
#include "app/russianerrors.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "project/atomicfile.h"
#include "project/projectreader.h"

namespace russianerrors {

namespace {

// When error is 0, english must be set, since reasonText() compares a string with it and a null
// pointer there is undefined behaviour.
struct Reason {
    int error;            // an errno whose strerror text it is, or 0
    const char* english;  // a text of the project layer, when error is 0
    const char* russian;
};

// clang-format off
constexpr Reason kReasons[] = {
    {ENOENT,       nullptr, "Нет такого файла или каталога"},
    {EACCES,       nullptr, "Отказано в доступе"},
    {EPERM,        nullptr, "Операция не позволена"},
    {EISDIR,       nullptr, "Это каталог"},
    {ENOTDIR,      nullptr, "Часть пути не является каталогом"},
    {ENOSPC,       nullptr, "На устройстве не осталось места"},
    {EROFS,        nullptr, "Файловая система доступна только для чтения"},
    {EDQUOT,       nullptr, "Превышена дисковая квота"},
    {ENAMETOOLONG, nullptr, "Слишком длинное имя файла"},
    {ELOOP,        nullptr, "Слишком много уровней символических ссылок"},
    {EIO,          nullptr, "Ошибка ввода-вывода"},
    {EFBIG,        nullptr, "Файл слишком велик"},
    {0, "Not a regular file",                             "Это не обычный файл"},
    {0, "The file was moved or replaced during the save", "Файл был перемещен или заменен во время сохранения"},
    {0, "Another program keeps the file locked",          "Файл заблокирован другой программой"},
};
// clang-format on

QString fileMessage(const char* what, const std::string& path, const std::string& reason) {
    // One arg() call with all three texts fills the places in a single pass, so a "%3" inside a
    // path is left as it is.
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QString::fromUtf8(what), QString::fromStdString(path), reasonText(reason));
}

// "Cannot create file \"PATH\". REASON" without the path on its own.
std::string savedPath(const project::SaveError& error) {
    constexpr std::string_view kStart = "Cannot create file \"";
    const std::string_view text = error.what();
    const std::size_t tail = 3 + error.reason().size();  // "\". " and the reason
    // The size check keeps the unsigned subtraction below from wrapping. With the path "/tmp/a"
    // and the reason "Is a directory", the text has 43 characters: 20 before the path, 17 after it
    // and 6 for the path.
    if (!text.starts_with(kStart) || text.size() < kStart.size() + tail) {
        return {};
    }
    return std::string(text.substr(kStart.size(), text.size() - kStart.size() - tail));
}

}  // namespace

QString reasonText(const std::string& reason) {
    for (const Reason& known : kReasons) {
        // strerror() is asked at each call instead of spelling its texts out, so the match holds
        // for any C library, provided the reason was worded under the same locale.
        const char* english = known.error != 0 ? std::strerror(known.error) : known.english;
        if (reason == english) {
            return QString::fromUtf8(known.russian);
        }
    }
    const std::string tooLarge =
        std::string(std::strerror(EFBIG)) + " (a project file holds at most ";
    // The beginning ends in a space, so a closing bracket at the end lies beyond it and the length
    // taken cannot fall below zero. A reason ending in "at most 5 MiB)" yields "5 MiB".
    if (reason.starts_with(tooLarge) && reason.ends_with(")")) {
        return QStringLiteral("Файл слишком велик (файл проекта занимает не больше %1)")
            .arg(QString::fromStdString(
                reason.substr(tooLarge.size(), reason.size() - tooLarge.size() - 1)));
    }
    constexpr std::string_view kInPlace =
        "The file was being written in place, and the write failed, so it may be incomplete: ";
    if (reason.starts_with(kInPlace)) {
        // What follows the colon is a reason of its own and is translated in turn; each round
        // removes the beginning, so the recursion ends.
        return QStringLiteral(
                   "Файл записывался на месте, и запись не удалась, поэтому он может "
                   "быть неполным: ") +
               reasonText(reason.substr(kInPlace.size()));
    }
    if (reason.starts_with("Cannot keep the attribute ")) {
        // 26 is the length of the English beginning; the rest is appended untranslated.
        return QStringLiteral("Не удается сохранить атрибут ") +
               QString::fromStdString(reason.substr(26));
    }
    return QString::fromStdString(reason);
}

QString messageOf(const std::exception& failure) {
    if (const auto* read = dynamic_cast<const project::ReadError*>(&failure)) {
        return fileMessage("Не удается открыть файл", read->path(), read->reason());
    }
    if (const auto* save = dynamic_cast<const project::SaveError*>(&failure)) {
        return fileMessage("Не удается создать файл", savedPath(*save), save->reason());
    }
    return QString::fromUtf8(failure.what());
}

}  // namespace russianerrors
