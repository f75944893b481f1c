// SPDX-License-Identifier: MIT
#include "PyUserInterface.h"

#include <utility>

namespace {
// One list for each thread, so ShowMessage and ShowError append without a lock and calls running
// side by side keep their messages apart.
thread_local std::vector<std::string> Messages;
}

void TPyUserInterface::ShowMessage(const std::string &text) { Messages.push_back(text); }

void TPyUserInterface::ShowError(const std::string &text) { Messages.push_back(text); }

std::vector<std::string> TPyUserInterface::TakeMessages() { return std::exchange(Messages, {}); }
