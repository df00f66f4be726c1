// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers see of the colour picker: a drop-down button whose open popup is its
// child (as a combo box's list is), so that the popup and its cells are on the accessibility
// tree while it is open. Installed once, by the first picker.
namespace ColourPickerAccessible {
void Install();
} // namespace ColourPickerAccessible
