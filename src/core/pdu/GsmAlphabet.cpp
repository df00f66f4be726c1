// SPDX-License-Identifier: GPL-3.0-or-later
#include "GsmAlphabet.h"

#include "Septets.h"
#include "app/Cp1252.h"

#include <QtEndian>

namespace GsmAlphabet {
namespace {

using Table = std::array<char16_t, 128>;

constexpr Table kDefault = {
    u'@', u'£', u'$',  u'¥', u'è', u'é',  u'ù', u'ì',  // 0x00
    u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',  // 0x08
    u'Δ', u'_', u'Φ',  u'Γ', u'Λ', u'Ω',  u'Π', u'Ψ',  // 0x10
    u'Σ', u'Θ', u'Ξ',  0x1B, u'Æ', u'æ',  u'ß', u'É',  // 0x18
    u' ', u'!', u'"',  u'#', u'¤', u'%',  u'&', u'\'', // 0x20
    u'(', u')', u'*',  u'+', u',', u'-',  u'.', u'/',  // 0x28
    u'0', u'1', u'2',  u'3', u'4', u'5',  u'6', u'7',  // 0x30
    u'8', u'9', u':',  u';', u'<', u'=',  u'>', u'?',  // 0x38
    u'¡', u'A', u'B',  u'C', u'D', u'E',  u'F', u'G',  // 0x40
    u'H', u'I', u'J',  u'K', u'L', u'M',  u'N', u'O',  // 0x48
    u'P', u'Q', u'R',  u'S', u'T', u'U',  u'V', u'W',  // 0x50
    u'X', u'Y', u'Z',  u'Ä', u'Ö', u'Ñ',  u'Ü', u'§',  // 0x58
    u'¿', u'a', u'b',  u'c', u'd', u'e',  u'f', u'g',  // 0x60
    u'h', u'i', u'j',  u'k', u'l', u'm',  u'n', u'o',  // 0x68
    u'p', u'q', u'r',  u's', u't', u'u',  u'v', u'w',  // 0x70
    u'x', u'y', u'z',  u'ä', u'ö', u'ñ',  u'ü', u'à',  // 0x78
};

struct Entry {
    quint8 code;
    char16_t ch;
};

// A single shift table from its entries; every other code has no character.
template <size_t N> constexpr Table Sparse(const Entry (&entries)[N]) {
    Table t{};
    for (auto& c : t)
        c = kNoChar;
    for (const Entry& e : entries)
        t[e.code] = e.ch;
    return t;
}

// A locking shift table: the default table with the codes that differ.
template <size_t N> constexpr Table Patched(const Entry (&entries)[N]) {
    Table t = kDefault;
    for (const Entry& e : entries)
        t[e.code] = e.ch;
    return t;
}

// The entries every single shift table shares (6.2.1.1).
#define MRSMS_COMMON_SHIFT                                                                         \
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},          \
        {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {                                                \
        0x65, u'€'                                                                               \
    }

constexpr Entry kExtensionEntries[] = {MRSMS_COMMON_SHIFT};

constexpr Entry kTurkishShiftEntries[] = {
    MRSMS_COMMON_SHIFT, {0x47, u'Ğ'}, {0x49, u'İ'}, {0x53, u'Ş'},
    {0x63, u'ç'},       {0x67, u'ğ'}, {0x69, u'ı'}, {0x73, u'ş'},
};

constexpr Entry kSpanishShiftEntries[] = {
    MRSMS_COMMON_SHIFT, {0x09, u'ç'}, {0x41, u'Á'}, {0x49, u'Í'}, {0x4F, u'Ó'},
    {0x55, u'Ú'},       {0x61, u'á'}, {0x69, u'í'}, {0x6F, u'ó'}, {0x75, u'ú'},
};

constexpr Entry kPortugueseShiftEntries[] = {
    MRSMS_COMMON_SHIFT, {0x05, u'ê'}, {0x09, u'ç'}, {0x0B, u'Ô'}, {0x0C, u'ô'}, {0x0E, u'Á'},
    {0x0F, u'á'},       {0x12, u'Φ'}, {0x13, u'Γ'}, {0x15, u'Ω'}, {0x16, u'Π'}, {0x17, u'Ψ'},
    {0x18, u'Σ'},       {0x19, u'Θ'}, {0x1F, u'Ê'}, {0x41, u'À'}, {0x49, u'Í'}, {0x4F, u'Ó'},
    {0x55, u'Ú'},       {0x5B, u'Ã'}, {0x5C, u'Õ'}, {0x61, u'Â'}, {0x69, u'í'}, {0x6F, u'ó'},
    {0x75, u'ú'},       {0x7B, u'ã'}, {0x7C, u'õ'}, {0x7F, u'â'},
};
#undef MRSMS_COMMON_SHIFT

constexpr Entry kTurkishLockingEntries[] = {
    {0x04, u'€'}, {0x07, u'ı'}, {0x0B, u'Ğ'}, {0x0C, u'ğ'},
    {0x1C, u'Ş'}, {0x1D, u'ş'}, {0x40, u'İ'}, {0x60, u'ç'},
};

constexpr Entry kPortugueseLockingEntries[] = {
    {0x04, u'ê'}, {0x06, u'ú'}, {0x07, u'í'},  {0x08, u'ó'}, {0x09, u'ç'}, {0x0B, u'Ô'},
    {0x0C, u'ô'}, {0x0E, u'Á'}, {0x0F, u'á'},  {0x12, u'ª'}, {0x13, u'Ç'}, {0x14, u'À'},
    {0x15, u'∞'}, {0x16, u'^'}, {0x17, u'\\'}, {0x18, u'€'}, {0x19, u'Ó'}, {0x1A, u'|'},
    {0x1C, u'Â'}, {0x1D, u'â'}, {0x1E, u'Ê'},  {0x24, u'º'}, {0x40, u'Í'}, {0x5B, u'Ã'},
    {0x5C, u'Õ'}, {0x5D, u'Ú'}, {0x60, u'~'},  {0x7B, u'ã'}, {0x7C, u'õ'}, {0x7D, u'`'},
};

constexpr Table kTurkishShift = Sparse(kTurkishShiftEntries);
constexpr Table kSpanishShift = Sparse(kSpanishShiftEntries);
constexpr Table kPortugueseShift = Sparse(kPortugueseShiftEntries);
constexpr Table kTurkishLocking = Patched(kTurkishLockingEntries);
constexpr Table kPortugueseLocking = Patched(kPortugueseLockingEntries);

// Unicode below the Greek block's end to GSM, built from the receive tables; the euro sign is
// the one character above it.
constexpr int kDirectLimit = 0x3B0;
constexpr std::array<quint16, kDirectLimit> BuildUnicodeToGsm() {
    std::array<quint16, kDirectLimit> t{};
    for (auto& g : t)
        g = kNoGsm;
    constexpr Table ext = Sparse(kExtensionEntries);
    for (int code = 0; code < 128; ++code) {
        if (ext[code] != kNoChar && ext[code] < kDirectLimit)
            t[ext[code]] = quint16(0x1B00 | code);
    }
    for (int code = 0; code < 128; ++code) {
        if (code != 0x1B && kDefault[code] < kDirectLimit)
            t[kDefault[code]] = quint16(code);
    }
    return t;
}
constexpr std::array<quint16, kDirectLimit> kUnicodeToGsm = BuildUnicodeToGsm();

// GSM of one character: a septet, an escape pair 0x1Bxx, or kNoGsm.
constexpr quint16 GsmOf(char16_t u) {
    if (u < kDirectLimit)
        return kUnicodeToGsm[u];
    return u == 0x20AC ? 0x1B65 : kNoGsm;
}

// Windows-1252 byte to GSM: the code page's character through the same inverse.
constexpr std::array<quint16, 256> BuildAnsiToGsm() {
    std::array<quint16, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = GsmOf(Cp1252::ToChar(static_cast<unsigned char>(b)));
    return t;
}
} // namespace

const Table GSM_TO_UNICODE = kDefault;
const std::array<quint16, 256> ANSI_TO_GSM = BuildAnsiToGsm();
const Table GSM_EXTENSION = Sparse(kExtensionEntries);

Tables TablesFor(int lockingLanguage, int singleLanguage) {
    Tables t;
    if (lockingLanguage == Turkish)
        t.locking = kTurkishLocking.data();
    else if (lockingLanguage == Portuguese)
        t.locking = kPortugueseLocking.data();
    // Spanish has no locking shift table of its own: the default table stands.
    if (singleLanguage == Turkish)
        t.single = kTurkishShift.data();
    else if (singleLanguage == Spanish)
        t.single = kSpanishShift.data();
    else if (singleLanguage == Portuguese)
        t.single = kPortugueseShift.data();
    return t;
}

namespace {

// An escape, what follows one, or a line feed: the rarer septets.
char16_t* EmitSpecial(char16_t* p, quint8 code, bool& escape, const Tables& tables) {
    if (escape) {
        escape = false;
        if (code == kEscape) {
            *p++ = u' '; // reserved for a further table: a space until one exists
            return p;
        }
        const char16_t ext = tables.single[code];
        if (ext != kNoChar) {
            *p++ = ext;
            return p;
        }
        // A code the shift table lacks shows the main table's character.
    } else if (code == kEscape) {
        escape = true;
        return p;
    }
    if (code == 0x0A) {
        *p++ = u'\r'; // the store keeps line breaks as CR LF
        *p++ = u'\n';
    } else {
        *p++ = tables.locking[code];
    }
    return p;
}

// Writes the character(s) of one septet; escape carries an escape to the next septet.
inline char16_t* Emit(char16_t* p, quint8 code, bool& escape, const char16_t* locking,
                      const Tables& tables) {
    if (Q_LIKELY(!escape && code != kEscape && code != 0x0A)) {
        *p = locking[code];
        return p + 1;
    }
    return EmitSpecial(p, code, escape, tables);
}

// Whether any byte of x equals value (values below 0x80).
inline bool HasByte(quint64 x, quint8 value) {
    const quint64 t = x ^ (0x0101010101010101ull * value);
    return ((t - 0x0101010101010101ull) & ~t & 0x8080808080808080ull) != 0;
}

constexpr int kMaxSeptets = 256;

} // namespace

void AppendGsmChar(QString& text, quint8 code, bool& escape, const Tables& tables) {
    char16_t chars[2];
    const char16_t* end = Emit(chars, code & 0x7F, escape, tables.locking, tables);
    text.append(reinterpret_cast<const QChar*>(chars), end - chars);
}

QString DecodeSeptets(const quint8* septets, int count, const Tables& tables) {
    QString out;
    char16_t buffer[2 * kMaxSeptets];
    bool escape = false;
    for (int start = 0; start < count; start += kMaxSeptets) {
        const int n = qMin(count - start, kMaxSeptets);
        char16_t* p = buffer;
        for (int i = 0; i < n; ++i)
            p = Emit(p, septets[start + i] & 0x7F, escape, tables.locking, tables);
        out.append(reinterpret_cast<const QChar*>(buffer), p - buffer);
    }
    return out;
}

namespace {

// Eight septets from a 64-bit little-endian value, one per byte.
inline quint64 SpreadSeptets(quint64 v) {
    return (v & 0x7Full) | ((v << 1) & 0x7F00ull) | ((v << 2) & 0x7F0000ull) |
           ((v << 3) & 0x7F000000ull) | ((v << 4) & 0x7F00000000ull) |
           ((v << 5) & 0x7F0000000000ull) | ((v << 6) & 0x7F000000000000ull) |
           ((v << 7) & 0x7F00000000000000ull);
}

inline unsigned SeptetAt(const quint8* data, int bit) {
    const int octet = bit >> 3;
    const int shift = bit & 7;
    unsigned v = unsigned(data[octet]) >> shift;
    if (shift > 1)
        v |= unsigned(data[octet + 1]) << (8 - shift);
    return v & 0x7F;
}

// The common text, one character per septet, written straight into its string; false when an
// escape or a line feed needs the general path.
bool DecodePlainSeptets(const quint8* data, int size, int fillBits, int count,
                        const char16_t* locking, QString& out) {
    out = QString(count, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    int k = 0;
    int bit = fillBits;
    for (; k + 8 <= count && (bit >> 3) + 8 <= size; k += 8, bit += 56, p += 8) {
        const quint64 b = SpreadSeptets(qFromLittleEndian<quint64>(data + (bit >> 3)) >> (bit & 7));
        if (HasByte(b, kEscape) || HasByte(b, 0x0A))
            return false;
        p[0] = locking[b & 0x7F];
        p[1] = locking[(b >> 8) & 0x7F];
        p[2] = locking[(b >> 16) & 0x7F];
        p[3] = locking[(b >> 24) & 0x7F];
        p[4] = locking[(b >> 32) & 0x7F];
        p[5] = locking[(b >> 40) & 0x7F];
        p[6] = locking[(b >> 48) & 0x7F];
        p[7] = locking[(b >> 56) & 0x7F];
    }
    for (; k < count; ++k, bit += 7) {
        const unsigned code = SeptetAt(data, bit);
        if (code == kEscape || code == 0x0A)
            return false;
        *p++ = locking[code];
    }
    return true;
}

} // namespace

QString DecodePackedSeptets(const quint8* data, int size, int fillBits, int count,
                            const Tables& tables) {
    count = qMin(count, qMin(kMaxSeptets, Septets::CapacityOf(size, fillBits)));
    QString plain;
    if (DecodePlainSeptets(data, size, fillBits, count, tables.locking, plain))
        return plain;
    char16_t buffer[2 * kMaxSeptets];
    char16_t* p = buffer;
    bool escape = false;
    for (int k = 0, bit = fillBits; k < count; ++k, bit += 7)
        p = Emit(p, quint8(SeptetAt(data, bit)), escape, tables.locking, tables);
    return QString(reinterpret_cast<const QChar*>(buffer), p - buffer);
}

int EncodeChar(QChar c, quint8 out[2]) {
    const quint16 g = GsmOf(c.unicode());
    if (g == kNoGsm)
        return 0;
    if (g < 0x80) {
        out[0] = quint8(g);
        return 1;
    }
    out[0] = kEscape;
    out[1] = quint8(g & 0x7F);
    return 2;
}

} // namespace GsmAlphabet
