#pragma once

#include <string>

#include "form/form.h"
#include "fuzz/choices.h"

namespace fuzz {

// A plant as a user could type it: 1 to 50 products, 2 to 20 tanks and
// apparatus, either decimal separator and either variant. Most plants are
// valid and sized so that the equipment search has work to do; the others
// carry faulty cells, zeros, reversed temperatures, tiny or huge values or
// series, at a rate the choices decide per plant. Most plants have a year's
// plan (fund, outputs with some products left out, extra times, campaigns,
// load limit, steam and water figures) and half have the design study's
// settings, with unusual values at the same rate. `mostApparatus` bounds
// the apparatus series, which the study calculates column by column.
struct GeneratedPlant {
    char separator = ',';
    form::Form form;
};

GeneratedPlant generatePlant(Choices& choices, int mostApparatus = form::kMaxSeries);

}  // namespace fuzz
