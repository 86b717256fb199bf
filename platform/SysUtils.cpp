/*
 * Adds a full stop to messages whose last byte is above '.'.
 */
#include "platform/SysUtils.h"

namespace tolvarix {

std::string DisplayText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
  return text;
}

}  // namespace tolvarix
