// Installs the pause that shows pending drawing before it sleeps.
#pragma once

namespace common {
void InstallScreenPacing();
}
