// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

// Runs `body` in a child process and returns the text it returned. When the
// tests run as root (as CI does), the child first drops to the user
// "nobody", so that permissions hold for it: a read-only folder stays
// read-only. The folder `workFolder` and everything in it are handed to that
// user first. A child that crashes or cannot drop gives a text that says so.
std::string RunUnprivileged(const std::string &workFolder, const std::function<std::string()> &body);
