/*
 * Turns colours into luminances and contrast ratios, and picks one of two reds by the luminance of
 * the background.
 */
#include "results/colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace results {

double relativeLuminance(double red, double green, double blue) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double contrastRatio(double luminance, double otherLuminance) {
    // The 0.05 keeps the division finite for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(luminance, otherLuminance) + 0.05) /
           (std::min(luminance, otherLuminance) + 0.05);
}

std::string alarmColorOn(const std::string& background) {
    const auto channel = [&](std::size_t at) {
        // A channel whose two digits are missing counts as full, so an empty string is taken for
        // white and gets the dark red.
        return background.size() >= at + 2
                   ? std::strtol(background.substr(at, 2).c_str(), nullptr, 16) / 255.0
                   : 1.0;
    };
    const double luminance = relativeLuminance(channel(1), channel(3), channel(5));
    return luminance < kDarkLuminance ? "#ff8a80" : "#b71c1c";
}

}  // namespace results
