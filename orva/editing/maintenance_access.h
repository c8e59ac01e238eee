// The access name of the maintenance view: a setting kept in maintenance.inf in the program
// folder, compared with the name of a file the user picks. Nothing ships that file: each
// installation that wants the view writes its own.
#pragma once
#include <filesystem>
#include <string>

namespace orva {

// The settings file of the access name.
std::filesystem::path MaintenanceSettingsFile(const std::filesystem::path &startupDir);
// Its first line, trimmed; empty when the file is missing or unreadable.
std::string ReadMaintenanceAccessName(const std::filesystem::path &startupDir);
// True when the name part of `chosen` equals the access name exactly (case counts). An empty
// access name matches nothing.
bool MaintenanceNameMatches(const std::filesystem::path &chosen, const std::string &accessName);

} // namespace orva
