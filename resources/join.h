// Joins the resource tables of many files into the one table of each kind that the program's
// module hands to the layer.
#pragma once

#include <array>
#include <cstddef>

template <class T, std::size_t... N>
constexpr std::array<T, (N + ... + 0)> JoinTables(const T (&... tables)[N]) {
  std::array<T, (N + ... + 0)> joined{};
  [[maybe_unused]] std::size_t next = 0;
  ((void)[&] {
    for (const T& row : tables) joined[next++] = row;
  }(), ...);
  return joined;
}
