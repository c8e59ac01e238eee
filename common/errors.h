// Typed errors that logic throws; each carries the exact text the user sees.
#pragma once
#include <stdexcept>
#include <string>

namespace common {

class AppError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to a number.
class ConversionError : public AppError {
public:
  using AppError::AppError;
};

// A file that cannot be read, written or renamed.
class FileError : public AppError {
public:
  using AppError::AppError;
};

// A table would grow past one of its capacity limits.
class CapacityError : public AppError {
public:
  using AppError::AppError;
};

// The user must be told something and the command stops (a rejected file, a refused save).
class CommandStopped : public AppError {
public:
  using AppError::AppError;
};

} // namespace common
