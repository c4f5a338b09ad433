#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// Every quantity is an 80-bit extended float; fields stand in declaration
// order as the engine documents them.

struct FlowFact {
    long double InpStr = 0;
    long double AddStr = 0;
    long double OutStr = 0;
};

// The additive stream comes first, unlike FlowFact.
struct ExpFact {
    long double AddStr = 0;
    long double InpStr = 0;
};

struct DSht {
    long double AddStr = 0;
    long double Unload = 0;
    long double Raw = 0;
};

struct Heat {
    long double startTemp = 0;
    long double endTemp = 0;
    long double agentTemp = 0;
    long double selfHeat = 0;
};

struct Cool {
    long double startTemp = 0;
    long double endTemp = 0;
    long double agentTemp = 0;
    long double selfCool = 0;
};

struct HeatCapacity {
    long double ReactionMass = 0;
    long double Machine = 0;
};

// The upper limit comes first, although the user types the lower one first.
struct FillFactor {
    long double upper = 0;
    long double lower = 0;
};

struct Capacity {
    long double D = 0;
    long double H = 0;
    long double V = 0;
};

struct machine {
    long double m = 0;
    long double V = 0;
};

struct limitSize {
    long double left = 0;
    long double right = 0;
};

struct RealFillFactor {
    long double AddStr = 0;
    long double InpStr = 0;
    long double Real = 0;
};

struct product {
    long double pBatchSize = 0;
    long double StepMapIndex = 0;
    machine pMachine;
    limitSize DemUnit;
    RealFillFactor pRealFillFactor;
    long double VolumeInputStr = 0;
    long double VolumeAddStr = 0;
    long double VolumeRawStr = 0;
    Capacity pCapacityForAddStr;
    Capacity pCapacityForInputStr;
    long double durationDownloadInputStr = 0;
    long double durationDownloadAddStr = 0;
    long double durationUploadOutStr = 0;
    long double durationHeat = 0;
    long double durationCool = 0;
    long double durationChemicalReact = 0;
    long double durationOverall = 0;
    // The common apparatus's diameter and the heat-transfer surface that
    // this product's durations were computed with.
    long double DApp = 0;
    long double SurfaceTrans = 0;
};

// Everything one calculation needs and produces. One object lives as long as
// its owner (the window or the command-line run) and is reused by every run.
struct CalcState {
    std::int32_t NumbOfProduct = 0;
    std::vector<product> products;
    std::vector<long double> DensInpStr;
    std::vector<long double> DensAddStr;
    std::vector<long double> DensRaw;
    std::vector<FlowFact> productFlowFact;
    std::vector<ExpFact> productExpFact;
    DSht pDSht;
    std::vector<Heat> productHeat;
    std::vector<Cool> productCool;
    // Whether the product's heating (cooling) row is ticked: a heat carrier
    // (coolant) does the work; read with the other inputs of the run.
    std::vector<bool> heatByCarrier;
    std::vector<bool> coolByCoolant;
    std::vector<HeatCapacity> productHeatCapacity;
    std::vector<long double> heatTransfer;
    std::vector<long double> durationChemicalReact;
    std::vector<FillFactor> machFillFactor;
    std::vector<FillFactor> capacityInputStrFillFactor;
    std::vector<FillFactor> capacityAddStrFillFactor;
    std::vector<Capacity> pCapacity;
    std::vector<machine> pMachine;
    product mainEqipment;
    long double DMachine = 0;
    long double MPHeat = 0;
    long double SurfaceTrans = 0;

    // Sets every array to its length: elements kept, new ones zero. The
    // single records and floats are never reset by a resize.
    void resize(int productCount, int apparatusCount, int tankCount);
};

}  // namespace calc
