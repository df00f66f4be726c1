// SPDX-License-Identifier: GPL-3.0-or-later
// The link tests offer "demo:" as the front ends do: registered before any test runs.
#include "link/devices/demo/DemoDevice.h"

namespace {
const bool kDemoRegistered = (DemoDevice::Register(), true);
} // namespace
