#pragma once

// Starts the desktop program: creates the long-lived windows in their order
// and runs the event loop until the main window closes.
int RunApplication(int argc, char **argv);
