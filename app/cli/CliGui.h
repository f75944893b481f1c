// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>

#include <memory>

// Texts in pictures need a font database, which a GUI application without a
// display provides: one on the offscreen platform unless one runs already.
std::unique_ptr<QGuiApplication> OffscreenGuiApplication();
