/*
 * Reads typed cells from a text-form row; Int goes through Text, so both throw on NULL or a column
 * out of range.
 */
#include "services/backend/Database.h"

#include <charconv>

namespace services::backend {

const std::string& SqlRow::Text(std::size_t column) const {
  const auto& cell = cells_.at(column);
  if (!cell) throw std::runtime_error("column " + std::to_string(column) + " is NULL");
  return *cell;
}

std::int64_t SqlRow::Int(std::size_t column) const {
  const std::string& text = Text(column);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the cell: "12a" stops after 12 and is refused.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("column " + std::to_string(column) + " is not an integer: " + text);
  }
  return value;
}

}  // namespace services::backend
