// SPDX-License-Identifier: MIT
// The error classes of Tolvarix and the rule by which an error's message is shown.
//
// Every failure is an exception of the Exception family, thrown where it happens and caught in
// one place by the front end. Each carries its message text and nothing else that is read.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvarix {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string_view Message() const noexcept { return what(); }
};

// The silent error: front ends never show it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Whether `error` is silent, never shown: an EAbort. The one test of it, read in two places. The
// window's TApplication::HandleException drops a silent error itself, since errors reach it from
// its callers as well as from a message wrapper. The terminal front end and the fuzz targets have
// no application object and read CaughtError::silent, which RecoverCaughtError sets by this test.
bool IsSilent(const Exception& error);

class EExternal : public Exception {
  using Exception::Exception;
};

class EMathError : public EExternal {
  using EExternal::EExternal;
};

// The message texts of the arithmetic faults, without a final full stop.
inline constexpr const char kInvalidOpMessage[] = "Invalid floating point operation";
inline constexpr const char kZeroDivideMessage[] = "Floating point division by zero";
inline constexpr const char kOverflowMessage[] = "Floating point overflow";
inline constexpr const char kUnderflowMessage[] = "Floating point underflow";

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError(kInvalidOpMessage) {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError(kZeroDivideMessage) {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError(kOverflowMessage) {}
};

// Never raised while underflow is masked, which it always is; kept for the complete family.
class EUnderflow : public EMathError {
 public:
  EUnderflow() : EMathError(kUnderflowMessage) {}
};

// The text an error box shows for a message: a full stop is appended when the message is not
// empty and its last byte, taken unsigned, is above '.' (0x2E). A message that ends in '.', a
// space, a line break, ')' or any other byte up to 0x2E is shown as it is.
std::string DisplayText(std::string_view message);

// What a front end makes of the error it is handling.
struct CaughtError {
  // The error, kept alive for as long as this lives.
  std::exception_ptr holder;
  // The error when it is of the Exception family; null otherwise.
  const Exception* exception = nullptr;
  // IsSilent: an EAbort, which the terminal front end and the fuzz targets never show. (The
  // window leaves that to TApplication::HandleException.)
  bool silent = false;
  // What an error box shows: the message by DisplayText ("Unknown error" for an error that
  // carries no text).
  std::string text;
};

// The one recovery from an error, called first inside every catch handler of the program, before
// anything is shown: restores the floating-point environment (RestoreFloatEnvironment) and tells
// what the error being handled is and how it is shown. The window's message wrapper, WinMain's
// guard, the platform's start, the terminal front end and the fuzz targets all use it.
CaughtError RecoverCaughtError();

}  // namespace tolvarix
