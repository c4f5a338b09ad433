/*
 * Checks raw project bytes by three routes: parsed and written back as an INI file, loaded into a
 * form, and edited then read again. The loading route runs twice, on the input and on its written
 * form, and compares the two results as text. Each step returns an empty string when its rule
 * holds and a message when it does not, and the first message ends the check.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <exception>
#include <optional>

#include "fuzz/checks.h"
#include "project/inifile.h"
#include "project/projectfile.h"
#include "project/projectreader.h"

namespace fuzz {

namespace {

// The loader takes a path: the bytes go into an anonymous in-memory file,
// so the fuzzer touches no disk.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("project", MFD_CLOEXEC)) {
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped: if
        // 6 of 10 bytes go in, the next call offers the last 4.
        for (std::size_t done = 0; fd_ >= 0 && done < bytes.size();) {
            const ssize_t count = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (count <= 0) {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The destructor closes the descriptor, so a copy would close the same number twice.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Opening this path gives a new file offset at 0, so a reader starts at the first byte
    // although writing left `fd_` at the end. The path works only while this object lives.
    std::string path() const { return std::string("/proc/self/fd/").append(std::to_string(fd_)); }

private:
    int fd_;
};

// Everything a user sees of a loaded form, as one text.
std::string snapshot(const form::Form& f) {
    std::string out = std::to_string(f.SpinEdit1()) + " " + std::to_string(f.SpinEdit2()) + " " +
                      std::to_string(f.SpinEdit3()) + "\n";
    const form::Grid* grids[] = {&f.Capacity, &f.Apparatus};
    // A mark after each cell and a newline after each row keep moved text visible: "ab", "c" gives
    // "ab|c|", while "a", "bc" gives "a|bc|".
    auto addGrid = [&out](const form::Grid& grid) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            for (int col = 0; col < grid.ColCount(); ++col) {
                out += grid.Cells(col, row) + "|";
            }
            out += "\n";
        }
    };
    for (const form::Grid* grid : f.productGrids()) {
        addGrid(*grid);
    }
    for (const form::Grid* grid : grids) {
        addGrid(*grid);
    }
    for (const auto* rows : {&f.rowListHeat, &f.rowListCool}) {
        for (const form::HeatRow& row : *rows) {
            out += std::to_string(row.check) + row.startTemp + "|" + row.endTemp + "|" +
                   row.agentTemp + "|" + row.selfHeat + "\n";
        }
    }
    return out;
}

// An empty fault means that the load broke no rule; the snapshot is then what two loads are
// compared by.
struct Loaded {
    std::string snapshot;
    std::string fault;
};

Loaded load(std::string_view bytes) {
    const MemoryFile file(bytes);
    if (!file.ok()) {
        return {};  // no memory files on this system: nothing to check
    }
    form::Form form;
    try {
        project::loadProject(form, file.path());
    } catch (const project::ReadError& error) {
        // Refusing bytes that are no project is a proper outcome. The fixed text makes the
        // rewritten bytes have to be refused for the same reason.
        if (error.reason() == project::kNotAProjectFile) {
            return {"not a project file", {}};
        }
        return {{}, std::string("loading threw: ") + error.what()};
    } catch (const std::exception& error) {
        return {{}, std::string("loading threw: ") + error.what()};
    }
    // A negative count would turn into a huge size here, but the range check below returns before
    // `products` is used.
    const auto products = static_cast<std::size_t>(form.SpinEdit3());
    if (form.SpinEdit3() < form::kMinProducts || form.SpinEdit3() > form::kMaxProducts ||
        form.SpinEdit1() < form::kMinSeries || form.SpinEdit1() > form::kMaxSeries ||
        form.SpinEdit2() < form::kMinSeries || form.SpinEdit2() > form::kMaxSeries) {
        return {{}, "a count lies outside its range"};
    }
    if (form.rowListHeat.size() != products || form.rowListCool.size() != products) {
        return {{}, "the heating and cooling rows do not match the product count"};
    }
    return {snapshot(form), {}};
}

// Written values read back after the file is written and read again.
std::string checkWrites(const project::IniFile& ini) {
    // The edits go into a copy, and each default passed when reading back differs from the value
    // written, so a lost write cannot pass as a default.
    project::IniFile edited = ini;
    edited.WriteString("Step1", "NumbOfProd", "7");
    edited.WriteString("Heat", "tb_0", "12,5");
    edited.WriteBool("Cool", "check_0", true);
    const project::IniFile back = project::IniFile::fromBytes(edited.toBytes());
    if (back.ReadInteger("Step1", "NumbOfProd", 0) != 7 ||
        back.ReadString("Heat", "tb_0", "") != "12,5" || !back.ReadBool("Cool", "check_0", false)) {
        return "a written value does not read back";
    }
    return {};
}

}  // namespace

std::string checkProjectBytes(std::string_view bytes) {
    const project::IniFile ini = project::IniFile::fromBytes(bytes);
    const std::string written = ini.toBytes();
    // Bytes that are not valid UTF-8 are exempt from this comparison, but what is written for them
    // must still be stable in the next one.
    if (project::isValidUtf8(bytes) && written != bytes) {
        return "an unedited file does not write back byte for byte";
    }
    if (project::IniFile::fromBytes(written).toBytes() != written) {
        return "a written file does not write back byte for byte";
    }
    const Loaded original = load(bytes);
    if (!original.fault.empty()) {
        return original.fault;
    }
    const Loaded rewritten = load(written);
    // A fault in the second load needs no test of its own: its snapshot is empty, which differs
    // from the text of a first load that succeeded or was refused.
    if (rewritten.snapshot != original.snapshot) {
        return "the file written back loads differently";
    }
    return checkWrites(ini);
}

}  // namespace fuzz
