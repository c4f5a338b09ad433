#include "calc/tanks.h"

#include <string>
#include <vector>

namespace calc {

namespace {

// Everything that tells the input stream from the additive stream in the
// measuring-tank steps: the fields it fills, the limits it keeps, its texts and
// the few places where its report is laid out differently.
struct Stream {
    long double product::*volume;
    // The product's own tank; in `mainEqipment` the common tank.
    Capacity product::*tank;
    long double RealFillFactor::*fill;
    long double ExpFact::*expFact;
    std::vector<long double> CalcState::*density;
    std::vector<FillFactor> CalcState::*limits;
    Capacity (*chooseCommon)(const std::vector<product>&, bool);
    // The flag that the apparatus re-check after a correction clears.
    bool CalcRun::*recheckFlag;

    const char* pickTitle;
    const char* volumeText;
    const char* pickedText;
    const char* commonFillText;
    const char* belowText;
    const char* aboveText;
    const char* correctedVolumeText;

    // The additive stream computes its volume before its lines, opens its
    // picking with one blank line, shows a missing tank without a blank line
    // before it, follows its common tank with a blank line, names the product
    // of a correction in red and re-checks the input tanks after one.
    bool additiveLayout;
};

const Stream kInputStream{
    &product::VolumeInputStr,
    &product::pCapacityForInputStr,
    &RealFillFactor::InpStr,
    &ExpFact::InpStr,
    &CalcState::DensInpStr,
    &CalcState::capacityInputStrFillFactor,
    getMaxSizeCapacityForInputStr,
    &CalcRun::wasFirstCapacityFound,
    "Подбор размера емкости для входящего потока: ",
    "Объем входящего потока: V = ",
    "Подобрана емкость размером V = ",
    "Реальный коэффициент заполнения мерника для входящего потока: ",
    "Реальный коэффициент заполнения меньше нижнего коэф. заполнения",
    "Реальный коэффициент заполнения больше верхнего коэф. заполнения",
    "Пересчет объема входящего потока V = ",
    false,
};

const Stream kAdditiveStream{
    &product::VolumeAddStr,
    &product::pCapacityForAddStr,
    &RealFillFactor::AddStr,
    &ExpFact::AddStr,
    &CalcState::DensAddStr,
    &CalcState::capacityAddStrFillFactor,
    getMaxSizeCapacityForAddStr,
    &CalcRun::wasSecCapacityFound,
    "Подбор размера емкости для добавочного потока: ",
    "Объем добавочного потока: V = ",
    "Подобран мерник размером: V = ",
    "Реальный коэффициент заполнения емкости для добавочного потока: ",
    "Реальный коэффициент заполнения емкости для добавочного потока меньше нижнего коэф. "
    "заполнения",
    "Реальный коэффициент заполнения емкости для добавочного потока больше верхнего коэф. "
    "заполнения",
    "Пересчет объема добавочного потока = ",
    true,
};

long double& fillOf(product& p, const Stream& stream) {
    return p.pRealFillFactor.*stream.fill;
}

const FillFactor& limitsOf(const CalcRun& run, const Stream& stream, int i) {
    return (run.state.*stream.limits)[i];
}

const Capacity& commonTank(const CalcRun& run, const Stream& stream) {
    return run.state.mainEqipment.*stream.tank;
}

// The stream's volume for the product's current batch size.
long double streamVolume(const CalcRun& run, const Stream& stream, int i) {
    const CalcState& s = run.state;
    return getVolume(s.productExpFact[i].*stream.expFact, s.products[i].pBatchSize,
                     (s.*stream.density)[i]);
}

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
    const Stream& input = kInputStream;
    for (int j = 0; j < run.productCount(); ++j) {
        product& p = run.state.products[j];
        p.*input.volume = streamVolume(run, input, j);
        fillOf(p, input) = getRealFactorForCapacity(p.*input.volume, commonTank(run, input).V);
        const bool outside =
            deviationOf(fillOf(p, input), limitsOf(run, input, j)) != Deviation::Within;
        if (outside) {
            run.wasFirstCapacityFound = false;
        }
        run.line(productHeader(j));
        run.line("Реальный коэффициент заполнения емкости для входного потока: " +
                     run.number(fillOf(p, input)),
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

// Each product picks its own tank for the stream; false when one finds none.
bool pickTanks(CalcRun& run, const Stream& stream) {
    if (stream.additiveLayout) {
        run.blank();
    }
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = run.state.products[i];
        if (stream.additiveLayout) {
            p.*stream.volume = streamVolume(run, stream, i);
        }
        run.blank();
        run.line(productHeader(i));
        if (!stream.additiveLayout) {
            p.*stream.volume = streamVolume(run, stream, i);
        }
        run.line(stream.pickTitle);
        run.line(stream.volumeText + run.number(p.*stream.volume) + " м^3");
        Capacity& tank = p.*stream.tank;
        tank = getCapacitySize(p.*stream.volume, limitsOf(run, stream, i), run.state.pCapacity);
        if (tank.V == 0) {
            if (!stream.additiveLayout) {
                run.blank();
            }
            reportMissingTank(run, p.*stream.volume, limitsOf(run, stream, i));
            return false;
        }
        run.line(stream.pickedText + run.number(tank.V) + " м^3");
        fillOf(p, stream) = getRealFactorForCapacity(p.*stream.volume, tank.V);
        run.line("Реальный коэффициент заполнения емкости: " + run.number(fillOf(p, stream)));
    }
    return true;
}

void chooseCommonTank(CalcRun& run, const Stream& stream) {
    CalcState& s = run.state;
    run.blank();
    s.mainEqipment.*stream.tank = stream.chooseCommon(s.products, run.searchMaxApp);
    run.line("Выбран общий мерник размером = " + run.number(commonTank(run, stream).V) + " м^3");
    if (stream.additiveLayout) {
        run.blank();
    }
    for (int i = 0; i < run.productCount(); ++i) {
        product& p = s.products[i];
        if (!stream.additiveLayout) {
            run.blank();
        }
        fillOf(p, stream) = getRealFactorForCapacity(p.*stream.volume, commonTank(run, stream).V);
        if (stream.additiveLayout) {
            run.blank();
        }
        run.line(productHeader(i));
        run.line(stream.commonFillText + run.number(fillOf(p, stream)));
    }
}

void correctTank(CalcRun& run, const Stream& stream, int i, Deviation deviation) {
    product& p = run.state.products[i];
    const long double tankV = commonTank(run, stream).V;
    if (stream.additiveLayout) {
        run.line(productHeader(i), report::clRed);
    } else {
        run.blank();
    }
    run.line(deviation == Deviation::Below ? stream.belowText : stream.aboveText, report::clRed);
    p.pBatchSize =
        correctedBatchSize(deviation, tankV, (run.state.*stream.density)[i],
                           run.state.productExpFact[i].*stream.expFact, limitsOf(run, stream, i));
    run.line("Пересчет размера партии: " + run.number(p.pBatchSize) + " кг");
    p.*stream.volume = streamVolume(run, stream, i);
    run.line(stream.correctedVolumeText + run.number(p.*stream.volume) + " м^3");
    fillOf(p, stream) = getRealFactorForCapacity(p.*stream.volume, tankV);
    run.line("Реальный коэффициент заполнения емкости: " + run.number(fillOf(p, stream)));
    recheckApparatus(run, run.*stream.recheckFlag);
    if (stream.additiveLayout) {
        run.blank();
        recheckInputTanks(run);
    }
}

void correctTanks(CalcRun& run, const Stream& stream) {
    for (int i = 0; i < run.productCount(); ++i) {
        const Deviation deviation =
            deviationOf(fillOf(run.state.products[i], stream), limitsOf(run, stream, i));
        if (deviation != Deviation::Within) {
            correctTank(run, stream, i, deviation);
        }
    }
}

// Own tanks, the common tank and the corrections of one stream; false when no
// tank of the series fits.
bool selectStreamTanks(CalcRun& run, const Stream& stream) {
    if (!pickTanks(run, stream)) {
        return false;
    }
    chooseCommonTank(run, stream);
    correctTanks(run, stream);
    return true;
}

}  // namespace

bool selectTanks(CalcRun& run) {
    return selectStreamTanks(run, kInputStream) && selectStreamTanks(run, kAdditiveStream);
}

}  // namespace calc
