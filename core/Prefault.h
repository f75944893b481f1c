// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Takes the pages of [data, data + bytes) from the system in one call, for
// memory that is about to be written whole: a page fault a page costs more,
// most of all in a virtual machine, where each one leaves the guest (on
// the one measured, 8 us a page against 4.6 us for the call and the first
// writes together).
// Only the pages wholly inside the range are taken; a kernel without the
// call (before Linux 5.14) leaves them to fault one by one as before.
void PrefaultForWriting(void *data, std::size_t bytes);
