#include "report/richgrid.h"

namespace report {}  // namespace report
