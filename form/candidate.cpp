/*
 * Reads and rewrites the apparatus series and the batch sizes of a form as texts, and turns such
 * texts into numbers; it works on the form the caller passes and keeps no state between calls.
 */
#include "form/candidate.h"

#include "numbers/numbers.h"

namespace form {

void narrowApparatusSeries(Form& form, int column) {
    // Copied before the count drops: for column 7 the clearing below empties the source cells,
    // since just columns 1 and 2 remain.
    const std::string volume = form.Apparatus.Cells(column, 0);
    const std::string mass = form.Apparatus.Cells(column, 1);
    form.setSpinEdit1(kMinSeries);
    form.clearApparatusBeyondCount();
    for (int col = 1; col <= kMinSeries; ++col) {
        form.Apparatus.setCell(col, 0, volume);
        form.Apparatus.setCell(col, 1, mass);
    }
}

void replaceBatchSizes(Form& form, const std::vector<std::string>& batchSizes) {
    for (std::size_t i = 0; i < batchSizes.size(); ++i) {
        form.StringGrid1.setCell(1, static_cast<int>(i) + 1, batchSizes[i]);
    }
}

std::vector<std::string> batchSizeTexts(const Form& form) {
    std::vector<std::string> texts;
    for (int row = 1; row <= form.SpinEdit3(); ++row) {
        texts.push_back(form.StringGrid1.Cells(1, row));
    }
    return texts;
}

std::optional<ApparatusSize> apparatusSizeOf(const Form& form, int column, char decimalSeparator) {
    const auto volume = numbers::numberIn(form.Apparatus.Cells(column, 0), decimalSeparator);
    const auto mass = numbers::numberIn(form.Apparatus.Cells(column, 1), decimalSeparator);
    if (!volume || !mass) {
        return std::nullopt;
    }
    return ApparatusSize{*volume, *mass};
}

// Keeps positions: a text that does not read as a number leaves an empty entry, so value i belongs
// to text i.
std::vector<std::optional<long double>> numbersIn(const std::vector<std::string>& texts,
                                                  char decimalSeparator) {
    std::vector<std::optional<long double>> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) {
        values.push_back(numbers::numberIn(text, decimalSeparator));
    }
    return values;
}

}  // namespace form
