/*
 * Switches the whole process to a German UTF-8 locale and restores the previous locale when the
 * guard ends.
 */
#include "support/locale_guard.h"

#include <clocale>
#include <gtest/gtest.h>

namespace testsupport {

CommaLocale::CommaLocale() {
  const char* cur = std::setlocale(LC_ALL, nullptr);
  // When setlocale returns null, C is restored instead.
  saved_ = cur ? cur : "C";
  ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_TRUE(ok_) << "setlocale(de_DE.UTF-8) failed: install locales-all";
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

} // namespace testsupport
