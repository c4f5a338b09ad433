/*
 * Picks an apparatus for each product, then one common apparatus, and corrects batch sizes whose
 * fill factor leaves its limits. The work runs in passes over the shared run state: a pass starts
 * from the batch sizes the previous one left, and ends with the tank choice, whose re-checks
 * decide whether another pass follows. Densities, material indices and size ranges are prepared
 * once, before the first pass, because the passes read them. A missing apparatus or tank ends the
 * work at once, with its reason in red in the report.
 */
#include "calc/selection.h"

#include <string>

#include "calc/checked.h"
#include "calc/fivedecimals.h"
#include "calc/tanks.h"

namespace calc {

namespace {

std::string rangeText(const CalcRun& run, const limitSize& range) {
    return "Пределы размера аппарата [м^3]: " + run.number(range.left) +
           " <= V <= " + run.number(range.right);
}

// Computed once from the entered batch sizes; later corrections keep them.
void prepareProducts(CalcRun& run) {
    // The raw density is stored for the later batch-size corrections, and the index has to be set
    // before the range that is built on it.
    CalcState& s = run.state;
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        s.DensRaw[i] = GetDensityRaw(s.DensInpStr[i], s.DensAddStr[i], s.productExpFact[i].InpStr,
                                     s.productExpFact[i].AddStr);
        // The input-stream density stands where the reaction-mass density is
        // named; the index is built on it.
        p.StepMapIndex = stepMapIndexOf(s, i);
        p.DemUnit = getDemUnit(p.StepMapIndex, p.pBatchSize, s.machFillFactor[i]);
    }
}

// Gives each product its own apparatus from the series. The search stops at the first product
// without one, so later products keep what they held before.
bool pickApparatus(CalcRun& run) {
    CalcState& s = run.state;
    for (int i = 0; i < run.productCount(); ++i) {
        s.products[i] = getAppSize(s.products[i], s.pMachine, s.machFillFactor[i].upper);
        // A volume of zero is the sign that nothing in the series fitted.
        if (s.products[i].pMachine.V == 0) {
            run.line(
                "Для продукта " + std::to_string(i + 1) + " аппарат подходящего размера не найден ",
                report::clRed);
            run.line(rangeText(run, s.products[i].DemUnit), report::clRed);
            return false;
        }
    }
    return true;
}

// Runs only after each product has an apparatus, so a dead end in pickApparatus writes none of
// these lines. The reaction volume follows the current batch size, while the printed range still
// comes from the entered one. An index of 0.002 and a batch of 1000 kg give 2 m^3.
void reportApparatus(const CalcRun& run) {
    for (int i = 0; i < run.productCount(); ++i) {
        const product& p = run.state.products[i];
        const long double reactionVolume = checked(p.StepMapIndex * p.pBatchSize);
        run.blank();
        run.line(productHeader(i));
        run.line("Постадийный материальный индекс = " + run.number(p.StepMapIndex) + " м^3/кг");
        run.line("Подбор размера аппарата: ");
        run.line("Объем реакционной массы = " + run.number(reactionVolume) + " м^3");
        run.line(rangeText(run, p.DemUnit));
        run.line("Подобран аппарат размером: V = " + run.number(p.pMachine.V) + " м^3");
        run.line("Реальный коэффициент заполнения аппарата: " + run.number(p.pRealFillFactor.Real));
    }
}

// Overwrites the fill factor that reportApparatus printed for the product's own apparatus with the
// one for the common apparatus. correctBatchSizes judges that new value, so it must run after
// this.
void chooseCommonApparatus(CalcRun& run) {
    CalcState& s = run.state;
    run.blank();
    s.mainEqipment.pMachine = getMaxSizeOfMachine(s.products, run.searchMaxApp);
    run.line("Выбран общий аппарат размером = " + run.number(s.mainEqipment.pMachine.V) + " м^3");
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        run.blank();
        p.pRealFillFactor.Real =
            getReallFillFactor(p.StepMapIndex, p.pBatchSize, s.mainEqipment.pMachine.V);
        run.line(productHeader(i));
        run.line("Реальный коэффициент заполнения аппарата: " + run.number(p.pRealFillFactor.Real));
    }
}

// The batch size is replaced first, since the raw volume and the fill factor below are both
// computed from it. The new size stays in the product and is what the tank steps and the next pass
// start from.
void correctAgainstApparatus(CalcRun& run, int i, Deviation deviation) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const long double apparatusV = s.mainEqipment.pMachine.V;
    run.blank();
    run.line(productHeader(i), report::clRed);
    run.line(deviation == Deviation::Below
                 ? "Реальный коэффициент заполнения меньше нижнего коэф. заполнения"
                 : "Реальный коэффициент заполнения больше верхнего коэф. заполнения",
             report::clRed);
    // The factor is 1 here, where correctTank passes the stream's own factor, because the whole
    // reaction mass fills the apparatus.
    p.pBatchSize = correctedBatchSize(deviation, apparatusV, s.DensRaw[i], 1, s.machFillFactor[i]);
    run.line("Пересчет размера партии: " + run.number(p.pBatchSize));
    p.VolumeRawStr = getVolume(s.productExpFact[i].InpStr, p.pBatchSize, s.DensRaw[i]);
    run.line("Пересчет объема сырья = " + run.number(p.VolumeRawStr) + " м^3");
    p.pRealFillFactor.Real = getReallFillFactor(p.StepMapIndex, p.pBatchSize, apparatusV);
    run.line("Реальный коэффициент заполнения аппарата: " + run.number(p.pRealFillFactor.Real));
}

// The new fill factor is not checked again here; only the tank re-checks
// decide on another iteration.
void correctBatchSizes(CalcRun& run) {
    for (int i = 0; i < run.productCount(); ++i) {
        const Deviation deviation =
            deviationOf(run.state.products[i].pRealFillFactor.Real, run.state.machFillFactor[i]);
        if (deviation != Deviation::Within) {
            correctAgainstApparatus(run, i, deviation);
        }
    }
}

// One iteration; false when no apparatus or tank fits and the calculation ends.
bool runIteration(CalcRun& run, int countRetries) {
    // The first pass gets no heading; numbering shows from the second on.
    if (countRetries >= 2) {
        run.line("------------Расчет #" + std::to_string(countRetries) + "------------",
                 report::clRed);
    }
    // Both flags start each pass as true because the tank re-checks only clear them. Without this,
    // one failed pass would keep later ones from counting as solved.
    run.wasSecCapacityFound = true;
    run.wasFirstCapacityFound = true;
    if (!pickApparatus(run)) {
        return false;
    }
    reportApparatus(run);
    chooseCommonApparatus(run);
    correctBatchSizes(run);
    return selectTanks(run);
}

// Written after a solution and also when the passes run out without one, but not after a dead end.
void reportFinalBatchSizes(const CalcRun& run) {
    run.blank();
    for (int i = 0; i < run.productCount(); ++i) {
        run.line("Конечный размер партии для Продукта №" + std::to_string(i + 1) + ": " +
                 run.number(run.state.products[i].pBatchSize) + " кг");
    }
}

}  // namespace

// Values that are neither less than the lower limit nor greater than the upper one at five
// decimals count as Within. With limits 0.5 and 0.8, 0.45 is Below, 0.6 is Within and 0.85 is
// Above.
Deviation deviationOf(long double realFillFactor, const FillFactor& limits) {
    if (lessAtFiveDecimals(realFillFactor, limits.lower)) {
        return Deviation::Below;
    }
    if (greaterAtFiveDecimals(realFillFactor, limits.upper)) {
        return Deviation::Above;
    }
    return Deviation::Within;
}

// Anything but Below takes the second branch, so call it only after deviationOf has reported a
// deviation; Within would be handled like Above.
long double correctedBatchSize(Deviation deviation, long double volume, long double density,
                               long double expFact, const FillFactor& limits) {
    return deviation == Deviation::Below ? getMaxBatchSize(volume, density, expFact, limits)
                                         : getMinBatchSize(volume, density, expFact, limits);
}

bool selectEquipment(CalcRun& run) {
    run.line("Расчеты: ");
    run.blank();
    prepareProducts(run);
    run.isFind = false;
    // The counter also advances after the pass that succeeds: a solution on the third pass leaves
    // run.countRetries at 4.
    for (run.countRetries = 1; run.countRetries <= kMaxIterations && !run.isFind;
         ++run.countRetries) {
        // A dead end leaves isFind false and skips the final batch sizes.
        if (!runIteration(run, run.countRetries)) {
            return false;
        }
        // A pass that corrected something can still be the solution, provided that no re-check
        // after the tank corrections cleared a flag.
        run.isFind = run.wasSecCapacityFound && run.wasFirstCapacityFound;
    }
    if (!run.isFind) {
        run.line("Решение было не найдено", report::clRed);
    }
    reportFinalBatchSizes(run);
    return run.wasFirstCapacityFound && run.wasSecCapacityFound;
}

// No batch size enters the index, so the value stored by prepareProducts stays valid through the
// corrections.
long double stepMapIndexOf(const CalcState& s, int i) {
    return GetStepMapIndex(s.productExpFact[i].InpStr, s.productExpFact[i].AddStr, s.DensInpStr[i],
                           s.DensAddStr[i]);
}

}  // namespace calc
