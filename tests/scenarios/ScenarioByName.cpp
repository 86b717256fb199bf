// SPDX-License-Identifier: MIT
// A test asks for a scenario row by its name: compiled as it is, the name is a row's; compiled
// with TOLVARIX_MISTYPED, the same name with one letter wrong, which must not compile.
#include "tests/scenarios/WindowScenarios.h"

#ifdef TOLVARIX_MISTYPED
constexpr std::string_view kAskedFor = "1 inch to nm";
#else
constexpr std::string_view kAskedFor = "1 inch to mm";
#endif

static_assert(tolvarix::scenarios::Scenario(kAskedFor).name == kAskedFor);
