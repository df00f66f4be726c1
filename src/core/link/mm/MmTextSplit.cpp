// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmTextSplit.h"

#include "pdu/MessageSplitter.h"

MmTextSplit MmTextSplit::Of(const QString& text) {
    MmTextSplit split;
    split.ucs2 = NeedsUcs2(text);
    const int single = split.ucs2 ? 70 : 160;
    const int part = split.ucs2 ? 67 : 153;
    const int size = split.ucs2 ? int(text.size()) : GsmSeptetCount(text);
    if (size <= single) {
        split.left = single - size;
        return split;
    }
    split.parts = (size + part - 1) / part;
    split.left = split.parts * part - size;
    return split;
}
