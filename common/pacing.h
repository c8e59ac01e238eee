// The one pause after animated redraws. Tests set the pause off and count the calls.
#pragma once
#include <functional>

namespace common {

void Pause(int milliseconds);
// When off, Pause only counts.
void SetPausesEnabled(bool enabled);
int PauseCount();
void ResetPauseCount();
// Windows install a hook that flushes the screen before sleeping.
void SetPauseHook(std::function<void(int)> hook);

} // namespace common
