// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QRect>
#include <QString>

class QKeyEvent;

// Where the dialer's skin has its keys and buttons, and what the number may hold. All
// coordinates are the skin picture's own pixels.
namespace DialerRules {

constexpr int kMaxNumberLength = 28;
// Numbers shorter than this are drawn with the large font.
constexpr int kLargeFontBelow = 14;
constexpr int kLargeFontPixels = 30;
constexpr int kSmallFontPixels = 15;

enum class Tap { None, Key, Backspace, Copy, Paste, Edit, Contacts, Outgoing, Dial, Clear };

struct Hit {
    Tap tap = Tap::None;
    QChar key; // for Tap::Key: '0'-'9', '*' or '#'
};

// What a finger lifted at (x, y) hits.
Hit HitAt(int x, int y);
// What a key pressed on the keypad does: the digits, "*", "#" and "+" as typed; Backspace;
// Delete clears; Return dials; F2 edits; Ctrl+L shows or hides the contacts; Copy, Paste.
Hit HitForKey(const QKeyEvent& e);
// The point the automatic dial taps.
constexpr int kAutoDialX = 180;
constexpr int kAutoDialY = 110;

// The rectangle the number is drawn in, and whether with the large font.
QRect NumberRect(int length);
bool UsesLargeFont(int length);
// Skins whose name holds "-w.gif" are dark: the number is drawn in white.
bool IsWhiteTextSkin(const QString& skinPath);

// The number with key appended, unchanged once it is full.
QString AppendKey(const QString& number, QChar key);
// A pasted or edited text as a number: "+" and digits only, at most the number's length.
QString AsNumber(const QString& text);

} // namespace DialerRules
