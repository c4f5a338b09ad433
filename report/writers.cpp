#include "report/writers.h"

namespace report {}  // namespace report
