// SPDX-License-Identifier: MIT
// The general paths of the number text routines, without the shortcuts that ReadNumber and
// WriteFixed take for their common inputs. Every shortcut gives the same bits as the general
// path; the tests and the fuzz targets compare the two.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolvarix {

// ReadNumber without reading the text sixteen bytes at a time.
double ReadNumberGeneral(std::string_view text);

// WriteFixed writing its digits one pair at a time.
std::size_t WriteFixedGeneral(double value, char* out);

}  // namespace tolvarix
