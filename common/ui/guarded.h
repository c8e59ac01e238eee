// The one wrapper every window handler runs through: a typed error becomes a message box.
#pragma once
#include "common/dialogs.h"
#include "common/errors.h"

#include <exception>
#include <string>

namespace common {

// Runs `body`; an AppError shows its message and stops the command. Returns false then.
template <class F> bool Guarded(Dialogs& dialogs, F&& body) {
  try {
    body();
    return true;
  } catch (const AppError& e) {
    dialogs.Message(e.what());
  } catch (const std::bad_alloc&) {
    dialogs.Message("Out of memory");
  } catch (const std::exception& e) {
    dialogs.Message(std::string("Unexpected error: ") + e.what());
  }
  return false;
}

} // namespace common
