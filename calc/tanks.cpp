#include "calc/tanks.h"

#include <string>

#include "calc/checked.h"

namespace calc {

using numbers::round5;

namespace {

// The apparatus re-check after a tank correction; a fill factor outside its
// limits shows red and clears `flag`.
void recheckApparatus(CalcRun& run, bool& flag) {
    CalcState& s = run.state;
    for (int j = 0; j < run.productCount(); ++j) {
        product& p = s.products[j];
        run.blank();
        p.pRealFillFactor.Real =
            getReallFillFactor(p.StepMapIndex, p.pBatchSize, s.mainEqipment.pMachine.V);
        const bool outside =
            deviationOf(p.pRealFillFactor.Real, s.machFillFactor[j]) != Deviation::Within;
        if (outside) {
            flag = false;
        }
        run.line(productHeader(j));
        run.line("Реальный коэффициент заполнения аппарата: " + run.number(p.pRealFillFactor.Real),
                 outside ? report::clRed : report::clBlack);
        run.blank();
    }
}

// The input-tank re-check after an additive-stream correction.
void recheckInputTanks(CalcRun& run) {
    CalcState& s = run.state;
    for (int j = 0; j < run.productCount(); ++j) {
        product& p = s.products[j];
        p.VolumeInputStr = getVolume(s.productExpFact[j].InpStr, p.pBatchSize, s.DensInpStr[j]);
        p.pRealFillFactor.InpStr =
            checked(round5(checked(p.VolumeInputStr / s.mainEqipment.pCapacityForInputStr.V)));
        const bool outside = deviationOf(p.pRealFillFactor.InpStr,
                                         s.capacityInputStrFillFactor[j]) != Deviation::Within;
        if (outside) {
            run.wasFirstCapacityFound = false;
        }
        run.line(productHeader(j));
        run.line("Реальный коэффициент заполнения емкости для входного потока: " +
                     run.number(p.pRealFillFactor.InpStr),
                 outside ? report::clRed : report::clBlack);
        run.blank();
    }
}

// The three red lines of a missing tank; the range is formed only when its line
// is written.
void reportMissingTank(const CalcRun& run, long double volume, const FillFactor& limits) {
    run.line("Мерник подходящего размера не найден ", report::clRed);
    run.line("Добавьте мерник подходящего размера в таблицу \"Стандартный ряд мерников\" ",
             report::clRed);
    const limitSize range = getTankRange(volume, limits);
    run.line("Объем мерника должен быть не менее " + run.number(range.left) + " м^3 и не более " +
                 run.number(range.right) + "м^3",
             report::clRed);
}

bool pickInputTanks(CalcRun& run) {
    CalcState& s = run.state;
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        run.blank();
        run.line(productHeader(i));
        p.VolumeInputStr = getVolume(s.productExpFact[i].InpStr, p.pBatchSize, s.DensInpStr[i]);
        run.line("Подбор размера емкости для входящего потока: ");
        run.line("Объем входящего потока: V = " + run.number(p.VolumeInputStr) + " м^3");
        p.pCapacityForInputStr =
            getCapacitySize(p.VolumeInputStr, s.capacityInputStrFillFactor[i], s.pCapacity);
        if (p.pCapacityForInputStr.V == 0) {
            run.blank();
            reportMissingTank(run, p.VolumeInputStr, s.capacityInputStrFillFactor[i]);
            return false;
        }
        run.line("Подобрана емкость размером V = " + run.number(p.pCapacityForInputStr.V) + " м^3");
        p.pRealFillFactor.InpStr =
            checked(round5(checked(p.VolumeInputStr / p.pCapacityForInputStr.V)));
        run.line("Реальный коэффициент заполнения емкости: " +
                 run.number(p.pRealFillFactor.InpStr));
    }
    return true;
}

void chooseCommonInputTank(CalcRun& run) {
    CalcState& s = run.state;
    run.blank();
    s.mainEqipment.pCapacityForInputStr =
        getMaxSizeCapacityForInputStr(s.products, run.searchMaxApp);
    run.line("Выбран общий мерник размером = " + run.number(s.mainEqipment.pCapacityForInputStr.V) +
             " м^3");
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        run.blank();
        p.pRealFillFactor.InpStr =
            getRealFactorForCapacity(p.VolumeInputStr, s.mainEqipment.pCapacityForInputStr.V);
        run.line(productHeader(i));
        run.line("Реальный коэффициент заполнения мерника для входящего потока: " +
                 run.number(p.pRealFillFactor.InpStr));
    }
}

void correctInputTank(CalcRun& run, int i, Deviation deviation) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const long double tankV = s.mainEqipment.pCapacityForInputStr.V;
    run.blank();
    run.line(deviation == Deviation::Below
                 ? "Реальный коэффициент заполнения меньше нижнего коэф. заполнения"
                 : "Реальный коэффициент заполнения больше верхнего коэф. заполнения",
             report::clRed);
    p.pBatchSize = correctedBatchSize(deviation, tankV, s.DensInpStr[i], s.productExpFact[i].InpStr,
                                      s.capacityInputStrFillFactor[i]);
    run.line("Пересчет размера партии: " + run.number(p.pBatchSize) + " кг");
    p.VolumeInputStr = getVolume(s.productExpFact[i].InpStr, p.pBatchSize, s.DensInpStr[i]);
    run.line("Пересчет объема входящего потока V = " + run.number(p.VolumeInputStr) + " м^3");
    p.pRealFillFactor.InpStr = checked(round5(checked(p.VolumeInputStr / tankV)));
    run.line("Реальный коэффициент заполнения емкости: " + run.number(p.pRealFillFactor.InpStr));
    recheckApparatus(run, run.wasFirstCapacityFound);
}

void correctInputTanks(CalcRun& run) {
    for (int i = 0; i < run.productCount(); ++i) {
        const Deviation deviation = deviationOf(run.state.products[i].pRealFillFactor.InpStr,
                                                run.state.capacityInputStrFillFactor[i]);
        if (deviation != Deviation::Within) {
            correctInputTank(run, i, deviation);
        }
    }
}

bool pickAdditiveTanks(CalcRun& run) {
    CalcState& s = run.state;
    run.blank();
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        p.VolumeAddStr = getVolume(s.productExpFact[i].AddStr, p.pBatchSize, s.DensAddStr[i]);
        run.blank();
        run.line(productHeader(i));
        run.line("Подбор размера емкости для добавочного потока: ");
        run.line("Объем добавочного потока: V = " + run.number(p.VolumeAddStr) + " м^3");
        p.pCapacityForAddStr =
            getCapacitySize(p.VolumeAddStr, s.capacityAddStrFillFactor[i], s.pCapacity);
        if (p.pCapacityForAddStr.V == 0) {
            reportMissingTank(run, p.VolumeAddStr, s.capacityAddStrFillFactor[i]);
            return false;
        }
        run.line("Подобран мерник размером: V = " + run.number(p.pCapacityForAddStr.V) + " м^3");
        p.pRealFillFactor.AddStr =
            checked(round5(checked(p.VolumeAddStr / p.pCapacityForAddStr.V)));
        run.line("Реальный коэффициент заполнения емкости: " +
                 run.number(p.pRealFillFactor.AddStr));
    }
    return true;
}

void chooseCommonAdditiveTank(CalcRun& run) {
    CalcState& s = run.state;
    run.blank();
    s.mainEqipment.pCapacityForAddStr = getMaxSizeCapacityForAddStr(s.products, run.searchMaxApp);
    run.line("Выбран общий мерник размером = " + run.number(s.mainEqipment.pCapacityForAddStr.V) +
             " м^3");
    run.blank();
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        p.pRealFillFactor.AddStr =
            getRealFactorForCapacity(p.VolumeAddStr, s.mainEqipment.pCapacityForAddStr.V);
        run.blank();
        run.line(productHeader(i));
        run.line("Реальный коэффициент заполнения емкости для добавочного потока: " +
                 run.number(p.pRealFillFactor.AddStr));
    }
}

void correctAdditiveTank(CalcRun& run, int i, Deviation deviation) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const long double tankV = s.mainEqipment.pCapacityForAddStr.V;
    run.line(productHeader(i), report::clRed);
    run.line(deviation == Deviation::Below
                 ? "Реальный коэффициент заполнения емкости для добавочного потока меньше "
                   "нижнего коэф. заполнения"
                 : "Реальный коэффициент заполнения емкости для добавочного потока больше "
                   "верхнего коэф. заполнения",
             report::clRed);
    p.pBatchSize = correctedBatchSize(deviation, tankV, s.DensAddStr[i], s.productExpFact[i].AddStr,
                                      s.capacityAddStrFillFactor[i]);
    run.line("Пересчет размера партии: " + run.number(p.pBatchSize) + " кг");
    p.VolumeAddStr = getVolume(s.productExpFact[i].AddStr, p.pBatchSize, s.DensAddStr[i]);
    run.line("Пересчет объема добавочного потока = " + run.number(p.VolumeAddStr) + " м^3");
    p.pRealFillFactor.AddStr = checked(round5(checked(p.VolumeAddStr / tankV)));
    run.line("Реальный коэффициент заполнения емкости: " + run.number(p.pRealFillFactor.AddStr));
    recheckApparatus(run, run.wasSecCapacityFound);
    run.blank();
    recheckInputTanks(run);
}

void correctAdditiveTanks(CalcRun& run) {
    for (int i = 0; i < run.productCount(); ++i) {
        const Deviation deviation = deviationOf(run.state.products[i].pRealFillFactor.AddStr,
                                                run.state.capacityAddStrFillFactor[i]);
        if (deviation != Deviation::Within) {
            correctAdditiveTank(run, i, deviation);
        }
    }
}

}  // namespace

bool selectTanks(CalcRun& run) {
    if (!pickInputTanks(run)) {
        return false;
    }
    chooseCommonInputTank(run);
    correctInputTanks(run);
    if (!pickAdditiveTanks(run)) {
        return false;
    }
    chooseCommonAdditiveTank(run);
    correctAdditiveTanks(run);
    return true;
}

}  // namespace calc
