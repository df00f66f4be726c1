// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The stored form of the lock's password. New values are a salted, slow digest of the whole
// password in one text: "pbkdf2-sha256$ITERATIONS$SALT$HASH" (salt and hash in base64).
// Values written by the handheld (59 characters: an SHA-1 of the first half of the password's
// UTF-16 bytes, as upper-case hex pairs) are still accepted by their own rule, so that an
// imported registry keeps its password. That rule admits every password that shares the first
// half of the owner's, so a login by it never stores what was typed: only setting the password
// again replaces the old value.
class PasswordDigest {
public:
    enum class Match {
        Wrong,
        Right,
        RightUpgrade, // the whole password matched a weak salted value: store it anew
        RightOldForm, // matched by the handheld's rule: keep the value, ask to set it again
    };

    static constexpr int kIterations = 120000;
    static constexpr int kMinIterations = 100000;
    static constexpr int kSaltBytes = 16;

    // A new stored value with a random salt.
    static QString Make(const QString& password);
    // The same with a given salt and count (tests and the benchmark).
    static QString Make(const QString& password, const QByteArray& salt, int iterations);
    // Compares in constant time; an empty or malformed stored value admits nobody.
    static Match Check(const QString& password, const QString& stored);

    // The handheld's form: 59 characters, "%02X" pairs separated by single spaces.
    static QString HandheldDigest(const QString& password);
    static bool IsHandheldForm(const QString& stored);
    static bool IsCurrentForm(const QString& stored);
    // A password was saved: the value is in one of the two forms (an empty or damaged value
    // can be matched by no password).
    static bool IsSaved(const QString& stored) {
        return IsCurrentForm(stored) || IsHandheldForm(stored);
    }
    // Equal length and bytes, in a time that does not depend on where they differ.
    static bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

private:
    struct Parsed {
        int iterations = 0;
        QByteArray salt;
        QByteArray hash;
    };
    static bool Parse(const QString& stored, Parsed& out);
    static QByteArray Derive(const QString& password, const QByteArray& salt, int iterations);
};
