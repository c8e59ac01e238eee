/*
 * Reads the maintenance access name from maintenance.inf in the startup folder and compares it
 * with a chosen file's name. Every failure gives an empty name, and an empty name never matches.
 */
#include "orva/editing/maintenance_access.h"

#include "common/text_file.h"

#include <system_error>

namespace orva {

std::filesystem::path MaintenanceSettingsFile(const std::filesystem::path &startupDir) {
  return startupDir / "maintenance.inf";
}

std::string ReadMaintenanceAccessName(const std::filesystem::path &startupDir) {
  const auto file = MaintenanceSettingsFile(startupDir);
  std::error_code ec;
  // The error_code overload reports a missing folder or file as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec))
    return {};
  try {
    const auto lines = common::ReadLines(file);
    return lines.empty() ? std::string() : common::TrimControl(lines[0]);
  } catch (const std::exception &) {
    return {};
  }
}

bool MaintenanceNameMatches(const std::filesystem::path &chosen, const std::string &accessName) {
  // Only the file name is compared, so "/any/dir/key.dat" matches "key.dat" but "KEY.DAT" does
  // not.
  return !accessName.empty() && chosen.filename().string() == accessName;
}

} // namespace orva
