// SPDX-License-Identifier: MIT
// The general paths of the number text routines, without the shortcuts that ReadNumber and
// WriteFixed take for their common inputs. Every shortcut gives the same bits as the general
// path; the tests and the fuzz targets compare the two.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolvarix {

// ReadNumber without its shortcut for short numbers of the common form.
double ReadNumberGeneral(std::string_view text);

// WriteFixed without its shortcut: the product by 10^6 always in the extended type, the digits
// written one pair at a time.
std::size_t WriteFixedGeneral(double value, char* out);

}  // namespace tolvarix
