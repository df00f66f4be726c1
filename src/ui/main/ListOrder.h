// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

class MirrorRow;

// The order of a list's rows under a sort key, each row's key read once into one array (no
// pointer chasing while sorting a million rows); rows that compare equal keep their order.
// Each gives the rows' positions in their new order.
namespace ListOrder {
// By the packed time: column 1 (key 1 newest first, -1 oldest first; equal times by part
// number the same way), column 2 the time of day (key 2 earliest first, -2 latest first).
// Every row must have a plain time.
std::vector<int> ByTime(const std::vector<const MirrorRow*>& rows, int key);
// By the texts without regard to case (as QString's case folding has them), key > 0 A to Z.
std::vector<int> ByText(const std::vector<QString>& texts, int key);
// The text in the case folding that QString's case-insensitive compare uses.
QString Folded(const QString& text);
} // namespace ListOrder
