// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PasswordDigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString kMethod = QStringLiteral("pbkdf2-sha256");
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10000000; // a stored value cannot make a login take minutes
// An SHA-1 has 20 bytes: 40 hex digits and 19 separating spaces.
constexpr int kHandheldLength = 59;

bool IsUpperHex(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
} // namespace

QString PasswordDigest::Make(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The salt starts uninitialized and is filled in 32-bit words, 16 / 4 = 4 of them. kSaltBytes
    // must stay a multiple of four, or the last bytes would be left unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return Make(password, salt, kIterations);
}

QString PasswordDigest::Make(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray hash = Derive(password, salt, iterations);
    // Neither a decimal number nor base64 contains '$', so Parse can split the text back into
    // exactly four parts.
    return kMethod + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(hash.toBase64());
}

QByteArray PasswordDigest::Derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}

bool PasswordDigest::Parse(const QString& stored, Parsed& out) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kMethod) {
        return false;
    }
    bool ok = false;
    // out is filled as parsing goes on, so its contents count only when the result is true.
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations) {
        return false;
    }
    // Decoding stops at a bad character instead of skipping it, so a damaged salt is refused and
    // not silently turned into another one.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Derive gives kHashBytes bytes, so a hash of another length could match no password.
    if (!salt || !hash || (*salt).isEmpty() || (*hash).size() != kHashBytes) {
        return false;
    }
    out.salt = *salt;
    out.hash = *hash;
    return true;
}

bool PasswordDigest::IsCurrentForm(const QString& stored) {
    Parsed parsed;
    return Parse(stored, parsed);
}

QString PasswordDigest::HandheldDigest(const QString& password) {
    // The handheld fed SHA-1 with as many bytes as the text has characters, not twice that:
    // the first half of the UTF-16LE bytes. Stored digests depend on it.
    QByteArray utf16;
    // For "abc" the bytes are 61 00 62 00 63 00, and the hash below takes the first three: 61 00
    // 62.
    for (QChar c : password) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    const QByteArray digest =
        QCryptographicHash::hash(utf16.left(password.size()), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex(' ').toUpper());
}

bool PasswordDigest::IsHandheldForm(const QString& stored) {
    if (stored.size() != kHandheldLength) {
        return false;
    }
    for (int i = 0; i < stored.size(); ++i) {
        // Positions 2, 5, 8 and so on hold the spaces. The last of the 59 positions, 58, is the
        // second digit of a pair.
        const bool separator = i % 3 == 2;
        if (separator ? stored[i] != QLatin1Char(' ') : !IsUpperHex(stored[i])) {
            return false;
        }
    }
    return true;
}

bool PasswordDigest::ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differences are gathered with OR and judged after the loop, so the loop runs over the full
    // length wherever the first difference lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

PasswordDigest::Match PasswordDigest::Check(const QString& password, const QString& stored) {
    Parsed parsed;
    // The salted form is tried first. The order cannot change the outcome, as a handheld value has
    // no '$' and so fails to parse here.
    if (Parse(stored, parsed)) {
        // The stored salt and count are used, not today's constants, so values made with other
        // settings can still be checked.
        if (!ConstantTimeEqual(Derive(password, parsed.salt, parsed.iterations), parsed.hash)) {
            return Match::Wrong;
        }
        // The limit is kMinIterations, not kIterations: 110000 rounds with a 16-byte salt is
        // Right, while 90000 rounds gives RightUpgrade.
        const bool weak = parsed.iterations < kMinIterations || parsed.salt.size() < kSaltBytes;
        return weak ? Match::RightUpgrade : Match::Right;
    }
    if (IsHandheldForm(stored)) {
        const bool right =
            ConstantTimeEqual(HandheldDigest(password).toLatin1(), stored.toLatin1());
        return right ? Match::RightOldForm : Match::Wrong;
    }
    return Match::Wrong;
}
