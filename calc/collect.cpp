/*
 * Turns the text cells of the form into the numbers of a CalcState. The state is sized from the
 * form's counts, then one Collector walks product by product and after that through the tank and
 * apparatus series. Each cell passes a text check before it is converted: a failed check throws
 * InputRejected with the message of its group, a failed conversion throws UnreadableInput pointing
 * at the cell. The first fault ends the walk, so the reading order decides what the user is told,
 * and the state stays partly filled.
 */
#include "calc/collect.h"

#include <initializer_list>

#include "form/messages.h"
#include "numbers/errors.h"
#include "numbers/numbers.h"

namespace calc {

using numbers::CheckString;
using numbers::InputRejected;
using numbers::PlatformError;
using numbers::textToNumber;
using numbers::UnreadableInput;

namespace {

// Reads the inputs of one calculation in the order that decides which fault
// is reported first.
class Collector {
public:
    Collector(const form::Form& form, CalcState& state, char decimalSeparator)
        : form_(form), s_(state), sep_(decimalSeparator) {}

    void readProduct(int i);
    void readTankSeries();
    void readApparatusSeries();

private:
    static void check(const std::string& text, const char* message) {
        if (!CheckString(text)) {
            throw InputRejected(message);
        }
    }
    // Groups are checked whole before any of their cells is converted, so a rejected third cell is
    // reported ahead of an unreadable first one.
    static void checkAll(std::initializer_list<const std::string*> texts, const char* message) {
        for (const std::string* text : texts) {
            check(*text, message);
        }
    }
    // A conversion error names the form's text that was being read.
    template <class Convert>
    static long double reading(const std::string& text, Convert convert) {
        try {
            return convert();
        } catch (const PlatformError& error) {
            // Carries the address of the form's own string, not a copy, so callers must pass a
            // reference to text that outlives the throw, never a temporary.
            throw UnreadableInput(error.what(), &text);
        }
    }
    long double read(const std::string& text) const {
        return reading(text, [&] { return textToNumber(text, sep_); });
    }
    long double checkAndRead(const std::string& text, const char* message) const {
        check(text, message);
        return read(text);
    }

    void readFlowFactors(int i, int r);
    void readExpFactors(int i, int r);
    void readNozzles();
    void readHeating(int i);
    void readCooling(int i);
    void readHeatCapacity(int i, int r);
    void readFillFactors(int i, int r);
    void readFillFactor(const std::string& text, FillFactor& target);
    const std::string& part(std::size_t index) const;

    // Both references are borrowed: the form and the state must outlive the collector.
    const form::Form& form_;
    CalcState& s_;
    char sep_;
    // One list serves every split of a fill-factor cell.
    std::vector<std::string> StrList_;
};

void Collector::readProduct(int i) {
    // Row 0 of the product grids is skipped, so product index 0 reads row 1. The heating and
    // cooling lists have no such row and are indexed by i directly.
    const int r = i + 1;
    s_.products[i].pBatchSize = checkAndRead(form_.StringGrid1.Cells(1, r), form::kMsgBatchSizes);
    s_.DensInpStr[i] = checkAndRead(form_.StringGrid2.Cells(1, r), form::kMsgInputDensities);
    s_.DensAddStr[i] = checkAndRead(form_.StringGrid3.Cells(1, r), form::kMsgAdditiveDensities);
    readFlowFactors(i, r);
    readExpFactors(i, r);
    readNozzles();
    readHeating(i);
    readCooling(i);
    readHeatCapacity(i, r);
    s_.heatTransfer[i] = checkAndRead(form_.StringGrid11.Cells(1, r), form::kMsgHeatTransfer);
    s_.durationChemicalReact[i] =
        checkAndRead(form_.StringGrid12.Cells(1, r), form::kMsgReactionDuration);
    readFillFactors(i, r);
}

void Collector::readFlowFactors(int i, int r) {
    const form::Grid& g = form_.StringGrid4;
    checkAll({&g.Cells(1, r), &g.Cells(2, r), &g.Cells(3, r)}, form::kMsgFlowCoefficients);
    s_.productFlowFact[i].InpStr = read(g.Cells(1, r));
    s_.productFlowFact[i].AddStr = read(g.Cells(2, r));
    s_.productFlowFact[i].OutStr = read(g.Cells(3, r));
}

void Collector::readExpFactors(int i, int r) {
    const form::Grid& g = form_.StringGrid5;
    // Column 2 feeds InpStr and column 1 AddStr, the reverse of the flow factor grid. The list
    // order also makes column 2 the first to be checked.
    checkAll({&g.Cells(2, r), &g.Cells(1, r)}, form::kMsgConsumptionCoefficients);
    s_.productExpFact[i].InpStr = read(g.Cells(2, r));
    s_.productExpFact[i].AddStr = read(g.Cells(1, r));
}

// The one row of nozzle diameters serves every product and is read again for
// each of them.
void Collector::readNozzles() {
    const form::Grid& g = form_.StringGrid6;
    checkAll({&g.Cells(3, 1), &g.Cells(1, 1), &g.Cells(2, 1)}, form::kMsgNozzleDiameters);
    s_.pDSht.AddStr = read(g.Cells(3, 1));
    s_.pDSht.Unload = read(g.Cells(1, 1));
    s_.pDSht.Raw = read(g.Cells(2, 1));
}

// A ticked row is heated by a carrier: its temperatures count and its time is
// ignored; a clear row heats by itself: only its time counts.
void Collector::readHeating(int i) {
    const form::HeatRow& row = form_.rowListHeat[i];
    Heat& heat = s_.productHeat[i];
    s_.heatByCarrier[i] = row.check;
    if (row.check) {
        heat.startTemp = checkAndRead(row.startTemp, form::kMsgHeatStartTemp);
        heat.endTemp = checkAndRead(row.endTemp, form::kMsgHeatEndTemp);
        heat.agentTemp = checkAndRead(row.agentTemp, form::kMsgHeatCarrierTemp);
        // The unused side is zeroed in both branches, so a state filled by an earlier run keeps no
        // stale values after the tick is changed.
        heat.selfHeat = 0;
    } else {
        heat.startTemp = 0;
        heat.endTemp = 0;
        heat.agentTemp = 0;
        heat.selfHeat = checkAndRead(row.selfHeat, form::kMsgSelfHeatTime);
    }
}

// Follows the same rule as heating: a ticked row uses the three temperatures, a clear one only its
// time. The cooling rows share the HeatRow type, so the self-cooling time comes from the field
// named selfHeat.
void Collector::readCooling(int i) {
    const form::HeatRow& row = form_.rowListCool[i];
    Cool& cool = s_.productCool[i];
    s_.coolByCoolant[i] = row.check;
    if (row.check) {
        cool.startTemp = checkAndRead(row.startTemp, form::kMsgCoolStartTemp);
        cool.endTemp = checkAndRead(row.endTemp, form::kMsgCoolEndTemp);
        cool.agentTemp = checkAndRead(row.agentTemp, form::kMsgCoolantTemp);
        cool.selfCool = 0;
    } else {
        cool.startTemp = 0;
        cool.endTemp = 0;
        cool.agentTemp = 0;
        cool.selfCool = checkAndRead(row.selfHeat, form::kMsgSelfCoolTimeCalc);
    }
}

void Collector::readHeatCapacity(int i, int r) {
    const form::Grid& g = form_.StringGrid13;
    checkAll({&g.Cells(1, r), &g.Cells(2, r)}, form::kMsgHeatCapacity);
    s_.productHeatCapacity[i].ReactionMass = read(g.Cells(1, r));
    s_.productHeatCapacity[i].Machine = read(g.Cells(2, r));
}

void Collector::readFillFactors(int i, int r) {
    const form::Grid& g = form_.StringGrid14;
    checkAll({&g.Cells(1, r), &g.Cells(2, r), &g.Cells(3, r)}, form::kMsgFillFactors);
    readFillFactor(g.Cells(1, r), s_.machFillFactor[i]);
    readFillFactor(g.Cells(2, r), s_.capacityInputStrFillFactor[i]);
    readFillFactor(g.Cells(3, r), s_.capacityAddStrFillFactor[i]);
}

// "lower;upper"; parts beyond the second are ignored. The lower limit is
// stored before a missing upper one is noticed.
void Collector::readFillFactor(const std::string& text, FillFactor& target) {
    Split(';', text, StrList_);
    // part() runs inside the lambda so that a missing part is reported like a bad number, with the
    // whole cell named. For "0,5" the list holds one part: lower is stored, then part(1) throws
    // and reading() rethrows it as UnreadableInput.
    target.lower = reading(text, [&] { return textToNumber(part(0), sep_); });
    target.upper = reading(text, [&] { return textToNumber(part(1), sep_); });
}

const std::string& Collector::part(std::size_t index) const {
    if (index >= StrList_.size()) {
        // Thrown as PlatformError because that is the type reading() catches and ties to the cell.
        throw PlatformError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return StrList_[index];
}

void Collector::readTankSeries() {
    const form::Grid& g = form_.Capacity;
    // Column 0 is skipped, so grid column j fills series entry j - 1. The loop runs to the grid's
    // width while the series was sized from the form's count; at() throws if the grid is wider
    // instead of writing past the end.
    for (int j = 1; j < g.ColCount(); ++j) {
        checkAll({&g.Cells(j, 0), &g.Cells(j, 1), &g.Cells(j, 2)}, form::kMsgTankSeries);
        Capacity& tank = s_.pCapacity.at(static_cast<std::size_t>(j - 1));
        tank.D = read(g.Cells(j, 0));
        tank.H = read(g.Cells(j, 1));
        tank.V = read(g.Cells(j, 2));
    }
}

void Collector::readApparatusSeries() {
    const form::Grid& g = form_.Apparatus;
    for (int j = 1; j < g.ColCount(); ++j) {
        checkAll({&g.Cells(j, 0), &g.Cells(j, 1)}, form::kMsgApparatusSeries);
        machine& apparatus = s_.pMachine.at(static_cast<std::size_t>(j - 1));
        // Row 1 holds m and row 0 holds V, yet m is converted first, so when both cells are
        // unreadable the one in row 1 is named.
        apparatus.m = read(g.Cells(j, 1));
        apparatus.V = read(g.Cells(j, 0));
    }
}

}  // namespace

// Replaces the contents of Strings with the pieces between delimiters, keeping empty ones: "a;;b"
// gives "a", "" and "b", and "a;" gives "a" and "". Empty input gives an empty list, not one empty
// piece. Input must not view into Strings, which is cleared before Input is read.
void Split(char Delimiter, std::string_view Input, std::vector<std::string>& Strings) {
    Strings.clear();
    if (Input.empty()) {
        return;
    }
    std::size_t start = 0;
    for (std::size_t pos = Input.find(Delimiter); pos != std::string_view::npos;
         pos = Input.find(Delimiter, start)) {
        Strings.emplace_back(Input.substr(start, pos - start));
        start = pos + 1;
    }
    // The tail after the last delimiter, or the whole input when there was none.
    Strings.emplace_back(Input.substr(start));
}

bool collectInputs(const form::Form& form, CalcState& state, char decimalSeparator) {
    const int productCount = form.SpinEdit3();
    state.NumbOfProduct = productCount;
    // Must precede the reading, since the collector writes into the products and series by index
    // and never grows them.
    state.resize(productCount, form.SpinEdit1(), form.SpinEdit2());
    Collector collector(form, state, decimalSeparator);
    for (int i = 0; i < productCount; ++i) {
        collector.readProduct(i);
    }
    collector.readTankSeries();
    collector.readApparatusSeries();
    // Handed back instead of stored, as the choice of search belongs to the run and not to
    // CalcState.
    return form.searchMaxApp();
}

}  // namespace calc
