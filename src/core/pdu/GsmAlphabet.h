// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <array>

// The GSM 7-bit alphabets of TS 23.038: the default table, its extension table, and the
// national locking and single shift tables chosen per message by its header.
namespace GsmAlphabet {

constexpr char16_t kNoChar = 0xFFFF; // no character at that code
constexpr quint8 kEscape = 0x1B;
constexpr quint16 kNoGsm = 0xFFFF; // ANSI_TO_GSM: the byte has no GSM form

// Default table (TS 23.038 6.2.1), indexed by septet; 0x1B holds the escape itself.
extern const std::array<char16_t, 128> GSM_TO_UNICODE;
// Extension table (6.2.1.1), indexed by the septet after an escape; kNoChar where none.
extern const std::array<char16_t, 128> GSM_EXTENSION;
// Windows-1252 byte to GSM: a septet (0x00-0x7F), an escape pair 0x1Bxx, or kNoGsm.
extern const std::array<quint16, 256> ANSI_TO_GSM;

// National language identifiers of the shift elements (UDH 0x24, 0x25).
enum Language { Default = 0, Turkish = 1, Spanish = 2, Portuguese = 3 };

// The pair of tables one message is read with.
struct Tables {
    const char16_t* locking = GSM_TO_UNICODE.data();
    const char16_t* single = GSM_EXTENSION.data();
};
// Identifiers without a table of their own fall back to the default tables.
Tables TablesFor(int lockingLanguage, int singleLanguage);

// Received text of count septets (low 7 bits each). An escape applies to the septet after
// it; one left dangling at the end gives nothing.
QString DecodeSeptets(const quint8* septets, int count, const Tables& tables = Tables());
// The same from packed user data: count septets (at most 256) starting fillBits into data.
// Fewer come out when the data end first.
QString DecodePackedSeptets(const quint8* data, int size, int fillBits, int count,
                            const Tables& tables = Tables());

// One received septet appended to the text in the default tables; escape carries a pending
// escape from one call to the next.
void AppendGsmChar(QString& text, quint8 code, bool& escape, const Tables& tables = Tables());

// GSM septets of one character in the default tables: 1 (septet in out[0]), 2 (escape pair in
// out[0..1]), or 0 when neither table holds it.
int EncodeChar(QChar c, quint8 out[2]);

} // namespace GsmAlphabet
