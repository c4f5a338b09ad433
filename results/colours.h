#pragma once

#include <string>

// How bright a colour is and how well two colours stand apart, as the
// accessibility guidelines measure it: the charts' alarm red and the tab
// bar's focus mark both choose their colour by it.
namespace results {

// The brightness of a colour as contrast ratios take it, from its red, green
// and blue in 0..1: 0 for black, 1 for white.
double relativeLuminance(double red, double green, double blue);

// Contrast of two colours of these luminances: 1 (the same) to 21 (black on
// white), whichever comes first.
double contrastRatio(double luminance, double otherLuminance);

// Below this luminance a page counts as dark.
inline constexpr double kDarkLuminance = 0.18;

// A red that reads on `background` ("#rrggbb"): dark on a light page,
// light on a dark one.
std::string alarmColorOn(const std::string& background);

}  // namespace results
