#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/records.h"
#include "form/form.h"

namespace calc {

// Clears `Strings` and fills it with the parts of `Input` between occurrences
// of `Delimiter`, empty parts included; an empty input gives no parts.
void Split(char Delimiter, std::string_view Input, std::vector<std::string>& Strings);

// Sizes the state and reads every input of the form into it, product by
// product, then the two standard series. Each text is checked with
// CheckString (a failure throws InputRejected with the table's or field's
// message) and then converted (a failure throws UnreadableInput, naming the
// text of `form` that failed). Returns the
// calculation variant: true for "Максимальный размер". Writes no report line.
bool collectInputs(const form::Form& form, CalcState& state, char decimalSeparator);

}  // namespace calc
