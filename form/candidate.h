#pragma once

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

}  // namespace form
