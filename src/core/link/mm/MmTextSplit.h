// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How ModemManager cuts a text into parts when it sends it: one part up to 160 GSM septets (70
// UCS2 units), else parts of 153 septets (67 units). Pure, for the compose counter.
struct MmTextSplit {
    int parts = 1;
    int left = 0; // septets or units still free in the last part
    bool ucs2 = false;

    static MmTextSplit Of(const QString& text);
};
