// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PasswordDigest.h"
#include "TempProfile.h"
#include "settings/LoginDelay.h"
#include "settings/LoginWaitFile.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QStringList>

namespace {

using Match = PasswordDigest::Match;

// The stored text has four parts joined by "$": method, iteration count, salt and hash, the last
// two in base64. Check can therefore work from the stored text alone, even if the count for new
// passwords changes later.
TEST(PasswordDigest, NewFormRoundTripNamesMethodIterationsAndSalt) {
    const QString stored = PasswordDigest::Make(QStringLiteral("1234567890"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Has to be an ASSERT, because the parts are accessed by index below.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_GE(parts[1].toInt(), PasswordDigest::kMinIterations);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), PasswordDigest::kSaltBytes);
    EXPECT_TRUE(PasswordDigest::IsCurrentForm(stored));

    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234567890"), stored), Match::Right);
    // The whole password counts: the old form decided a 10-digit password by its first five.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234500000"), stored), Match::Wrong);
    // A password that is merely the beginning of the right one must fail as well.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("123456789"), stored), Match::Wrong);
    EXPECT_EQ(PasswordDigest::Check(QString(), stored), Match::Wrong);
}

// Two equal passwords must not be recognisable by equal stored values, yet each value must still
// accept the password, since Check takes the salt from the value it is given.
TEST(PasswordDigest, RandomSaltMakesEachStoredValueDifferent) {
    const QString a = PasswordDigest::Make(QStringLiteral("42"));
    const QString b = PasswordDigest::Make(QStringLiteral("42"));
    EXPECT_NE(a, b);
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("42"), a), Match::Right);
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("42"), b), Match::Right);
}

TEST(PasswordDigest, KnownPbkdf2Vector) {
    // RFC 7914 section 11: PBKDF2-HMAC-SHA256("passwd", "salt", 1, 64), first 32 bytes.
    const QString stored = PasswordDigest::Make(QStringLiteral("passwd"), "salt", 1);
    // With salt and count given, the result is the same on every run. The published output is 64
    // bytes long, but PBKDF2 makes it in blocks of 32 for SHA-256, so a 32-byte result equals the
    // first half.
    const QByteArray hash = QByteArray::fromBase64(stored.split(QLatin1Char('$'))[3].toLatin1());
    EXPECT_EQ(hash.toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    // A weak count is still a right password, but asks to be stored anew.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("passwd"), stored), Match::RightUpgrade);
}

TEST(PasswordDigest, HandheldFormIsSha1OfTheFirstHalfOfTheUtf16Bytes) {
    // "1234": UTF-16LE 31 00 32 00 ..., the first four bytes are "1\0" "2\0".
    const QByteArray fed("1\0"
                         "2\0",
                         4);
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(fed, QCryptographicHash::Sha1).toHex(' ').toUpper());
    const QString digest = PasswordDigest::HandheldDigest(QStringLiteral("1234"));
    EXPECT_EQ(digest, expected);
    // Twenty bytes of SHA-1 give 40 hex digits, and 19 spaces between them make 59 characters.
    EXPECT_EQ(digest.size(), 59);
    for (int i = 2; i < digest.size(); i += 3) {
        EXPECT_EQ(digest[i], QLatin1Char(' ')) << i;
    }
    EXPECT_TRUE(PasswordDigest::IsHandheldForm(digest));
    // Pinned values (computed apart from this code) so that the rule cannot drift.
    EXPECT_EQ(digest,
              QStringLiteral("B9 E1 5D 36 DA CF A9 70 D8 91 7F 8A 2D 25 B3 E5 60 74 B5 72"));
    // An odd length: five characters are ten bytes, half of that is five, and the cut falls inside
    // the third character.
    EXPECT_EQ(PasswordDigest::HandheldDigest(QStringLiteral("12345")),
              QStringLiteral("58 C5 96 BA FA D8 D0 07 95 29 34 AF 1D B9 AB C5 40 1D 4D FD"));
}

TEST(PasswordDigest, HandheldFormAcceptedByItsOldRuleAndSaidToBeOld) {
    // Ten digits are twenty UTF-16 bytes, of which the first ten, or five digits, are hashed. That
    // is why 1234599999 passes below, while 1234 supplies only its first two digits and fails.
    const QString old = PasswordDigest::HandheldDigest(QStringLiteral("1234567890"));
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234567890"), old), Match::RightOldForm);
    // The old rule looked at the first five digits only; it stays that way for old values.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234599999"), old), Match::RightOldForm);
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234"), old), Match::Wrong);
    // Case-sensitive, as the handheld compared it.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234567890"), old.toLower()), Match::Wrong);
}

TEST(PasswordDigest, EmptyOrMalformedStoredValueAdmitsNobody) {
    // Among the faults are a missing hash, a count that is no number, zero or far too large, an
    // unknown method, a bare password and the handheld's form in lower case.
    const struct {
        const char* stored;
    } cases[] = {
        {""},
        {"pbkdf2-sha256$120000$c2FsdA==$"},
        {"pbkdf2-sha256$abc$c2FsdA==$VGhpcyBpcyBub3QgYSBoYXNoLCAzMiBieXRlcyBsb25nIQ=="},
        {"pbkdf2-sha256$0$c2FsdA==$VGhpcyBpcyBub3QgYSBoYXNoLCAzMiBieXRlcyBsb25nIQ=="},
        {"pbkdf2-sha256$999999999$c2FsdA==$VGhpcyBpcyBub3QgYSBoYXNoLCAzMiBieXRlcyBsb25nIQ=="},
        {"md5$1$c2FsdA==$VGhpcyBpcyBub3QgYSBoYXNoLCAzMiBieXRlcyBsb25nIQ=="},
        {"1234"},
        {"8a 7a 8c 4b 0d 1b 0e 8e 1f 8c 0b 26 10 2f 9a 4e 62 1a 20 39"},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        // The empty password is tried on each row too, because comparing nothing with nothing must
        // not count as a match.
        EXPECT_EQ(PasswordDigest::Check(QString(), stored), Match::Wrong) << c.stored;
        EXPECT_EQ(PasswordDigest::Check(QStringLiteral("1234"), stored), Match::Wrong) << c.stored;
    }
}

// Checks the results only, not the time taken. The unequal pairs differ in the last byte, in
// length and in the first byte, so a comparison that overlooks one of these fails.
TEST(PasswordDigest, ConstantTimeEqual) {
    EXPECT_TRUE(PasswordDigest::ConstantTimeEqual("abc", "abc"));
    EXPECT_TRUE(PasswordDigest::ConstantTimeEqual("", ""));
    EXPECT_FALSE(PasswordDigest::ConstantTimeEqual("abc", "abd"));
    EXPECT_FALSE(PasswordDigest::ConstantTimeEqual("abc", "ab"));
    EXPECT_FALSE(PasswordDigest::ConstantTimeEqual("xbc", "abc"));
}

TEST(LoginDelay, WaitDoublesFromOneSecondUpToThirty) {
    // The index is the number of failures: five give 16000 ms, and six would give 32000 but are
    // held at 30000.
    const qint64 expected[] = {0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (int n = 0; n < int(std::size(expected)); ++n) {
        EXPECT_EQ(LoginDelay::WaitAfter(n), expected[n]) << n;
    }
    // Doubling this often would overflow any integer, so the limit must take effect before the
    // number is worked out in full.
    EXPECT_EQ(LoginDelay::WaitAfter(1000), 30000);
}

// The caller passes the time in milliseconds, so no real waiting is needed. A failure at 500
// blocks until 1500; a second one at 1500 doubles the wait to 2000 and blocks until 3500.
TEST(LoginDelay, ReadyOnlyAfterTheWait) {
    LoginDelay delay;
    EXPECT_TRUE(delay.Ready(0));
    delay.RecordFailure(500);
    EXPECT_FALSE(delay.Ready(1499));
    EXPECT_EQ(delay.RemainingMs(1000), 500);
    EXPECT_TRUE(delay.Ready(1500));
    delay.RecordFailure(1500);
    EXPECT_FALSE(delay.Ready(3499));
    EXPECT_TRUE(delay.Ready(3500));
    EXPECT_EQ(delay.Failures(), 2);
}

TEST(LoginWaitFile, RemainingWaitNeverExceedsTheWholeWait) {
    const QDateTime last(QDate(2026, 12, 23), QTime(10, 0), Qt::UTC);
    // Three failures mean a wait of 4000 ms. With the clock 100000 ms behind, plain subtraction
    // would leave 104000, so the result is held at 4000. Fifty failures after 1000 ms leave 30000
    // - 1000 = 29000.
    const struct {
        int failures;
        qint64 sinceMs; // from the last failure to now; negative: the clock was set back
        qint64 remaining;
    } cases[] = {{0, 0, 0},    {1, 0, 1000},       {1, 400, 600},
                 {3, 5000, 0}, {3, -100000, 4000}, {50, 1000, 29000}};
    for (const auto& c : cases) {
        const LoginWaitFile::State state{c.failures, last};
        EXPECT_EQ(LoginWaitFile::RemainingMs(state, last.addMSecs(c.sinceMs)), c.remaining)
            << c.failures << " " << c.sinceMs;
    }
}

TEST(LoginWaitFile, KeepsTheCountAndIgnoresWhatItDidNotWrite) {
    TempProfile profile;
    const LoginWaitFile file(profile.Paths());
    // No file has been written yet, and that has to read as no failures.
    EXPECT_EQ(file.Read().failures, 0);
    // The 250 ms are there on purpose: the time read back must be equal, so the file has to keep
    // milliseconds.
    const QDateTime last(QDate(2026, 12, 23), QTime(10, 0, 1, 250), Qt::UTC);
    ASSERT_TRUE(file.Write({3, last}));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masking leaves just the rights of group and others, none of which may be set.
    EXPECT_EQ(QFileInfo(file.Path()).permissions() & others, QFile::Permissions()) << "0600";
    EXPECT_EQ(file.Read().failures, 3);
    EXPECT_EQ(file.Read().lastFailure, last);
    // A bad or negative count, a missing time and an empty file each make the whole state count as
    // none; the valid half of a damaged file is not used.
    for (const char* text : {"failures x\nlast 2026-12-23T10:00:00Z\n", "failures 3\n",
                             "failures -2\nlast 2026-12-23T10:00:00Z\n", ""}) {
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closing flushes the text to disk before Read opens the file by its path.
        f.close();
        EXPECT_EQ(file.Read().failures, 0) << text;
    }
    // The loop has left a file behind, so this shows that Clear removes even one whose content
    // could not be used.
    file.Clear();
    EXPECT_FALSE(QFileInfo::exists(file.Path()));
}

} // namespace
