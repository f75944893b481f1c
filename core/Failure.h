// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// What went wrong, as a value: the computation returns it and the windows or
// the command line decide how to show it.
struct TFailure {
  int Error = 0;       // errno, or 0 when the program's own text says it all
  std::string Message; // the program's own text; may be empty

  // The message, then ": " and the cause, or whichever of them there is.
  std::string Text() const;
  // strerror(Error), or an empty text.
  std::string Cause() const;
};

// The usual return of an operation that may fail: nothing means success.
using TOutcome = std::optional<TFailure>;

inline TFailure FailureOf(int error, std::string message = {}) { return {error, std::move(message)}; }
// errno of an outcome; 0 for success.
inline int ErrorOf(const TOutcome &outcome) { return outcome ? outcome->Error : 0; }
// `text` + ": " + the cause, the shape of every message that names a cause.
std::string WithCause(const std::string &text, const TOutcome &outcome);
