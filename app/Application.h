// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Starts the desktop program: creates the long-lived windows in their order
// and runs the event loop until the main window closes. A `project` file
// given opens in place of the default project.
int RunApplication(int argc, char **argv, const std::string &project = {});
