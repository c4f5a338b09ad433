#pragma once

// The texts of the messages that reject an input. The page checks and the
// Calculate command share them, so both show identical wording. The tags
// M1..M20 number them in the order the Calculate command checks its inputs.

namespace form {

// M1, batch sizes (StringGrid1).
inline constexpr char kMsgBatchSizes[] =
    "Таблица \"Размеры партиий продуктов\" заполнена неверно или неполностью";

// M2, input-stream densities (StringGrid2).
inline constexpr char kMsgInputDensities[] =
    "Таблица \"Плотность входных потоков\" заполнена неверно или неполностью";

// M3, additive-stream densities (StringGrid3).
inline constexpr char kMsgAdditiveDensities[] =
    "Таблица \"Плотность доп. потоков\" заполнена неверно или неполностью";

// M4, flow coefficients (StringGrid4).
inline constexpr char kMsgFlowCoefficients[] =
    "Таблица \"Коэффициенты расхода\" заполнена неверно или неполностью";

// M5, consumption coefficients (StringGrid5).
inline constexpr char kMsgConsumptionCoefficients[] =
    "Таблица \"расходные коэффициенты\" заполнена неверно или неполностью";

// M6, nozzle diameters (StringGrid6).
inline constexpr char kMsgNozzleDiameters[] =
    "Таблица \"Диаметры штуцеров\" заполнена неверно или неполностью";

// M7, heating start temperature.
inline constexpr char kMsgHeatStartTemp[] =
    "Поле \"Начальная температура нагревания\" заполнено неверно или не заполнено";

// M8, heating end temperature.
inline constexpr char kMsgHeatEndTemp[] =
    "Поле \"Конечная температура нагревания\" заполнено неверно или не заполнено";

// M9, heat-carrier temperature.
inline constexpr char kMsgHeatCarrierTemp[] =
    "Поле \"Температура теплоносителя\" заполнена неверно или не заполнено";

// M10, self-heating time.
inline constexpr char kMsgSelfHeatTime[] =
    "Поле \"Длительность самонагревания\" заполнена неверно или не заполнено";

// M11, cooling start temperature.
inline constexpr char kMsgCoolStartTemp[] =
    "Поле \"Начальная температура охлаждения\" заполнена неверно или не заполнено";

// M12, cooling end temperature.
inline constexpr char kMsgCoolEndTemp[] =
    "Поле \"Конечная температура охлаждения\" заполнена неверно или не заполнено";

// M13, coolant temperature.
inline constexpr char kMsgCoolantTemp[] =
    "Поле \"Температура хладагента\" заполнена неверно или не заполнено";

// Self-cooling time. The page check and the Calculate command word it
// differently ("заполнена" / "заполнено"); each keeps its own wording.
// This is the page check's wording.
inline constexpr char kMsgSelfCoolTimePage[] =
    "Поле \"Длительность самоохлаждения\" заполнена неверно или не заполнено";

// M14, the Calculate command's wording.
inline constexpr char kMsgSelfCoolTimeCalc[] =
    "Поле \"Длительность самоохлаждения\" заполнено неверно или не заполнено";

// M15, heat capacities (StringGrid13).
inline constexpr char kMsgHeatCapacity[] =
    "Таблица \"Теплоемкость\" заполнена неверно или не заполнена";

// M16, heat-transfer coefficients (StringGrid11).
inline constexpr char kMsgHeatTransfer[] =
    "Таблица \"Коэффициенты теплопередачи\" заполнена неверно или не заполнена";

// M17, chemical-reaction durations (StringGrid12).
inline constexpr char kMsgReactionDuration[] =
    "Таблица \"Длительность химечской реакции\" заполнена неверно или не заполнена";

// M18, fill factors (StringGrid14).
inline constexpr char kMsgFillFactors[] =
    "Таблица \"Коэффициенты заполнения\" заполнена неверно или не заполнена";

// M19, measuring-tank series (Capacity).
inline constexpr char kMsgTankSeries[] =
    "Таблица \"Стандартный ряд емкостей\" заполнена неверно или не заполнена";

// M20, apparatus series (Apparatus).
inline constexpr char kMsgApparatusSeries[] =
    "Таблица \"Стандартный ряд аппаратов\" заполнена неверно или не заполнена";

}  // namespace form
