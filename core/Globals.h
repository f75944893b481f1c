// SPDX-License-Identifier: MIT
#pragma once

// The shared helpers, gathered under the unit's old name: failures, file
// input and output, text and numbers.
#include "core/Failure.h"
#include "core/FileIO.h"
#include "core/Numbers.h"
#include "core/Text.h"
