// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/DialerRules.h"

#include "contacts/ContactLookupIndex.h"

#include <QKeyEvent>

namespace DialerRules {
namespace {

// Left edges of the three key columns and top edges of the four key rows; a cell includes
// both of its bounds.
constexpr int kColumns[] = {4, 60, 116};
constexpr int kRows[] = {109, 145, 183, 220};
constexpr int kCellWidth = 50;
constexpr int kCellHeight = 29;
const char kKeys[4][3] = {{'1', '2', '3'}, {'4', '5', '6'}, {'7', '8', '9'}, {'*', '0', '#'}};

// An area open on its low side unless lowClosed: low < v <= high, or low <= v <= high.
bool In(int v, int low, int high, bool lowClosed = false) {
    return (lowClosed ? v >= low : v > low) && v <= high;
}

struct Area {
    Tap tap;
    int x0, x1;
    bool x0Closed;
    int y0, y1;
    bool y0Closed;
};

// In the order they are tried; the dial and clear areas overlap no key.
constexpr Area kAreas[] = {
    {Tap::Backspace, 198, 239, false, 35, 63, false},
    {Tap::Copy, 14, 33, false, 10, 30, true},
    {Tap::Paste, 41, 61, false, 10, 30, true},
    {Tap::Edit, 68, 88, false, 10, 30, true},
    {Tap::Contacts, 102, 121, true, 10, 30, true},
    {Tap::Outgoing, 195, 215, false, 5, 26, false},
    {Tap::Dial, 170, 236, false, 107, 138, false},
    {Tap::Clear, 170, 236, false, 144, 175, false},
};

} // namespace

Hit HitAt(int x, int y) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (x >= kColumns[c] && x <= kColumns[c] + kCellWidth && y >= kRows[r] &&
                y <= kRows[r] + kCellHeight)
                return {Tap::Key, QChar::fromLatin1(kKeys[r][c])};
        }
    }
    for (const Area& a : kAreas) {
        if (In(x, a.x0, a.x1, a.x0Closed) && In(y, a.y0, a.y1, a.y0Closed))
            return {a.tap, QChar()};
    }
    return {};
}

Hit HitForKey(const QKeyEvent& e) {
    if (e.matches(QKeySequence::Copy)) {
        return {Tap::Copy, QChar()};
    }
    if (e.matches(QKeySequence::Paste)) {
        return {Tap::Paste, QChar()};
    }
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier && e.key() == Qt::Key_L) {
        return {Tap::Contacts, QChar()};
    }
    if (mods != Qt::NoModifier) {
        return {};
    }
    switch (e.key()) {
    case Qt::Key_Backspace:
        return {Tap::Backspace, QChar()};
    case Qt::Key_Delete:
        return {Tap::Clear, QChar()};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {Tap::Dial, QChar()};
    case Qt::Key_F2:
        return {Tap::Edit, QChar()};
    default:
        break;
    }
    const QString text = e.text();
    if (text.size() == 1 && QStringLiteral("0123456789*#+").contains(text.at(0))) {
        return {Tap::Key, text.at(0)};
    }
    return {};
}

bool UsesLargeFont(int length) {
    return length < kLargeFontBelow;
}

QRect NumberRect(int length) {
    // left, top, right, bottom: 7, 68 (large) or 72 (small), 230, 108
    const int top = UsesLargeFont(length) ? 68 : 72;
    return QRect(QPoint(7, top), QPoint(230 - 1, 108 - 1));
}

bool IsWhiteTextSkin(const QString& skinPath) {
    return skinPath.contains(QStringLiteral("-w.gif"));
}

QString AppendKey(const QString& number, QChar key) {
    if (number.size() >= kMaxNumberLength)
        return number;
    return number + key;
}

QString AsNumber(const QString& text) {
    return NormalizeNumber(text).left(kMaxNumberLength);
}

} // namespace DialerRules
