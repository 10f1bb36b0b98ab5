#pragma once
// The engine's guard over its own bookkeeping of soldiers and commanders: it
// shows every impossible count it finds and ends the program when the data are
// broken beyond repair. It never repairs anything.
#include <functional>
#include <string>
#include <string_view>

namespace mv {

// The label names the point of the year that asks; it is shown with the findings.
void CheckGameData(std::string_view label);
// For labels put together from names: built only when a finding is shown, since
// the check runs hundreds of times a year.
void CheckGameData(const std::function<std::string()>& makeLabel);

}  // namespace mv
