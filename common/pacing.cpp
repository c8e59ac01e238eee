/*
 * Sleeps after animated redraws, through an installed hook or a plain thread sleep. File-level
 * variables hold whether pauses run, the call count and the hook.
 */
#include "common/pacing.h"

#include <chrono>
#include <thread>

namespace common {
namespace {
bool enabled = true;
int count = 0;
std::function<void(int)> hook;
} // namespace

void Pause(int milliseconds) {
  // Counted before the checks, so disabled and zero-length pauses still count.
  ++count;
  if (!enabled || milliseconds <= 0) return;
  if (hook) hook(milliseconds);
  else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
void SetPausesEnabled(bool e) { enabled = e; }
int PauseCount() { return count; }
void ResetPauseCount() { count = 0; }
void SetPauseHook(std::function<void(int)> h) { hook = std::move(h); }

} // namespace common
