#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "form/form.h"

namespace form {

// Where a rejected input sits: a grid cell (column, row), or edit `field`
// (1 startTemp .. 4 selfHeat) of a product's heating or cooling row.
struct FaultyCell {
    const Grid* grid = nullptr;  // null for a row edit
    int col = 0;
    int row = 0;
    bool cooling = false;
    int product = 0;  // from 0
    int field = 0;

    // The first input that fails the character check behind `message`, in
    // the order the page checks and the Calculate command test them; nothing
    // for a message that names no input. Within one table that order is the
    // same for both, so the first failing input is the one that was
    // rejected.
    static std::optional<FaultyCell> find(const Form& form, std::string_view message);

    // The grid cell or row edit of `form` whose text is the string at `text`,
    // as a conversion error of the Calculate command names it; nothing when
    // no input of the form holds that string.
    static std::optional<FaultyCell> holding(const Form& form, const std::string* text);
};

}  // namespace form
