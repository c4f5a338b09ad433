/*
 * Gives the per-product arrays one common length, so that one product index serves them all, and
 * gives the apparatus and tank series lengths of their own. NumbOfProduct is left as it was.
 */
#include "calc/records.h"

namespace calc {

void CalcState::resize(int productCount, int apparatusCount, int tankCount) {
    // A count must not be negative: -1 would convert to the largest size_t.
    const auto n = static_cast<std::size_t>(productCount);
    products.resize(n);
    DensInpStr.resize(n);
    DensAddStr.resize(n);
    DensRaw.resize(n);
    productFlowFact.resize(n);
    productExpFact.resize(n);
    productHeat.resize(n);
    productCool.resize(n);
    heatByCarrier.resize(n);
    coolByCoolant.resize(n);
    productHeatCapacity.resize(n);
    heatTransfer.resize(n);
    durationChemicalReact.resize(n);
    machFillFactor.resize(n);
    capacityInputStrFillFactor.resize(n);
    capacityAddStrFillFactor.resize(n);
    pMachine.resize(static_cast<std::size_t>(apparatusCount));
    pCapacity.resize(static_cast<std::size_t>(tankCount));
}

}  // namespace calc
