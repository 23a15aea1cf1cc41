#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common::text {

// `pattern` with every "{N}" (N: one to three decimal digits, an index into `arguments`)
// replaced by that argument; anything else, an index without an argument included, stays as
// it is.
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& arguments);

}  // namespace common::text
