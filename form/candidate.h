#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/form.h"

namespace form {

// Narrows the apparatus series to column `column` (from 1) alone: the count
// at its smallest, 2, and both columns holding that apparatus's texts of V
// and m. Columns beyond the count are emptied; nothing else changes.
void narrowApparatusSeries(Form& form, int column);

// Writes `batchSizes` (one text per product, in product order) into the batch
// sizes table; nothing else changes.
void replaceBatchSizes(Form& form, const std::vector<std::string>& batchSizes);

// The batch sizes as typed, one text per product up to the product count.
std::vector<std::string> batchSizeTexts(const Form& form);

// The volume and mass of the apparatus in column `column` (from 1) of the
// series.
struct ApparatusSize {
    long double V = 0;
    long double m = 0;
};

// That apparatus's size, when both its texts read as numbers.
std::optional<ApparatusSize> apparatusSizeOf(const Form& form, int column, char decimalSeparator);

// Each text as a number, or nothing where it does not read as one.
std::vector<std::optional<long double>> numbersIn(const std::vector<std::string>& texts,
                                                  char decimalSeparator);

}  // namespace form
