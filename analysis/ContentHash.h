// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

// SHA-256 of bytes fed in one or more parts, as 64 lower-case hex digits:
// names a run's input by its content, whatever file it came from.
class TContentHash {
public:
  TContentHash();
  ~TContentHash();
  TContentHash(const TContentHash &) = delete;
  TContentHash &operator=(const TContentHash &) = delete;

  TContentHash &Add(std::string_view bytes);
  // The digest of everything added; the object starts afresh afterwards.
  std::string Hex();

  static std::string Of(std::string_view bytes) { return TContentHash().Add(bytes).Hex(); }

private:
  struct TContext;
  std::unique_ptr<TContext> FContext;
};
