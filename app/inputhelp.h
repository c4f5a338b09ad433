#pragma once

class QWidget;

// Help where the user looks for it: the four captions with "[?]" explain
// their values, units, typical values and the check of their page; every
// input table, the counts and the ratio carry a shorter tooltip.
void installInputHelp(QWidget* window);
