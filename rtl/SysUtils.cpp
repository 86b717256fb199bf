// SPDX-License-Identifier: MIT
#include "rtl/SysUtils.h"

#include "rtl/FloatEnvironment.h"

namespace tolvarix {

std::string DisplayText(std::string_view message) {
  std::string text(message);
  // Unsigned, so bytes from 0x80 up also gain the period: "Failed" becomes "Failed.", while
  // "Done!" stays.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
  return text;
}

bool IsSilent(const Exception& error) {
  return dynamic_cast<const EAbort*>(&error) != nullptr;
}

// Call only while an exception is being handled; otherwise holder is null and rethrowing it is
// undefined.
CaughtError RecoverCaughtError() {
  RestoreFloatEnvironment();
  CaughtError caught;
  // Keeps the exception object alive, so the pointer stored below outlasts the inner handler.
  caught.holder = std::current_exception();
  try {
    std::rethrow_exception(caught.holder);
  } catch (const Exception& error) {
    caught.exception = &error;
    caught.silent = IsSilent(error);
    caught.text = DisplayText(error.Message());
  } catch (const std::exception& error) {
    caught.text = DisplayText(error.what());
  } catch (...) {
    caught.text = DisplayText("Unknown error");
  }
  return caught;
}

}  // namespace tolvarix
