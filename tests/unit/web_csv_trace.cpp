// The web build's CSV reader (web/csv), traced: this file and the reader are compiled with the
// libcsv names renamed (tests/CMakeLists.txt), so they link beside the system's libcsv.
#include <algorithm>
#include <cstddef>

#include "web/csv/csv.h"

#define CSV_TRACE_NAME WebCsvTrace
#include "csv_trace.inc"
