/*
 * Keeps one process-wide wake-up delay, zero until set.
 */
#include "platform/program_timeline.h"

namespace platform {
namespace {

double g_late_wakeup_ms = 0;

}  // namespace

// Negative values and NaN become 0.
void SetLateWakeups(double ms) { g_late_wakeup_ms = ms > 0 ? ms : 0; }
double LateWakeupMs() { return g_late_wakeup_ms; }

}  // namespace platform
