// Sets a comma-decimal C locale for a scope; the test fails when it cannot be set.
#pragma once
#include <string>

namespace testsupport {

class CommaLocale {
public:
  CommaLocale();
  ~CommaLocale();
  bool ok() const { return ok_; }

private:
  std::string saved_;
  bool ok_ = false;
};

} // namespace testsupport
