// SPDX-License-Identifier: MIT
#include "core/Failure.h"

#include <cstring>

// Builds messages in layers: Cause feeds Text and Text feeds WithCause, so one line can hold
// context, message and system reason, with an empty cause left out.
std::string TFailure::Cause() const { return Error != 0 ? std::string(std::strerror(Error)) : std::string(); }

std::string TFailure::Text() const {
  const std::string cause = Cause();
  if (Message.empty())
    return cause;
  return cause.empty() ? Message : Message + ": " + cause;
}

std::string WithCause(const std::string &text, const TOutcome &outcome) {
  if (!outcome)
    return text;
  const std::string cause = outcome->Text();
  return cause.empty() ? text : text + ": " + cause;
}
