// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordBuilder.h"
#include "TempProfile.h"
#include "app/TextEncodingDetector.h"
#include "app/TextTemplates.h"
#include "services/RecordingUserInterface.h"

#include <gtest/gtest.h>

namespace {

using Encoding = LineReader::Encoding;
using Result = TextEncodingDetector::Result;

QByteArray Utf16Le(const QString& s) {
    QByteArray b;
    for (QChar c : s)
        b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

TEST(TextEncoding, FoundFromTheBytes) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool unicode;
        Result expected;
    } cases[] = {
        {"UTF-16LE mark", Hex("FF FE 41 00"), true, {Encoding::Utf16Le, 2, true}},
        {"UTF-8 mark", Hex("EF BB BF E2 82 AC"), true, {Encoding::Utf8, 3, true}},
        {"UTF-16LE without a mark", Utf16Le("Hi\r\n"), true, {Encoding::Utf16Le, 0, true}},
        // The high byte of a space is NUL even in a text of other scripts.
        {"Cyrillic UTF-16LE", Utf16Le("\u0414\u0430 \u0414"), true, {Encoding::Utf16Le, 0, true}},
        {"NUL only at even offsets", Hex("00 41 00 42"), true, {Encoding::Cp1252, 0, false}},
        {"odd length with NULs", Utf16Le("Hi") + "x", true, {Encoding::Cp1252, 0, false}},
        {"UTF-8", QByteArray("d\xC3\xA9j\xC3\xA0"), true, {Encoding::Utf8, 0, true}},
        {"UTF-8 cut off in a character", QByteArray("ab\xC3"), true, {Encoding::Cp1252, 0, true}},
        {"Windows-1252", QByteArray("caf\xE9 \x80"), true, {Encoding::Cp1252, 0, true}},
        {"empty", QByteArray(), true, {Encoding::Utf8, 0, true}},
        {"only FF FE", Hex("FF FE"), true, {Encoding::Utf16Le, 2, true}},
        {"8-bit keeps its mark", Hex("FF FE 41 00"), false, {Encoding::Utf16Le, 2, true}},
        {"8-bit without a mark", Utf16Le("Hi"), false, {Encoding::Cp1252, 0, true}},
        {"8-bit UTF-8", QByteArray("d\xC3\xA9"), false, {Encoding::Cp1252, 0, true}},
    };
    for (const auto& c : cases) {
        const Result r = TextEncodingDetector::Detect(c.bytes, c.unicode);
        EXPECT_EQ(r.encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(r.markBytes, c.expected.markBytes) << c.name;
        EXPECT_EQ(r.text, c.expected.text) << c.name;
    }
}

// Fed in pieces (as a large file is read), the parity of each NUL and a character cut
// between two pieces still count as in one piece.
TEST(TextEncoding, PiecesGiveWhatTheWholeGives) {
    const QByteArray bytes[] = {Utf16Le("one two"), QByteArray("x\xC3\xA9y\xE2\x82\xAC"),
                                QByteArray("x\xE9y")};
    for (const QByteArray& whole : bytes) {
        for (qsizetype cut = 1; cut < whole.size(); ++cut) {
            TextEncodingDetector d(true);
            d.Feed(QByteArrayView(whole).first(cut));
            d.Feed(QByteArrayView(whole).sliced(cut));
            EXPECT_EQ(d.Finish(), TextEncodingDetector::Detect(whole, true))
                << whole.toHex(' ').toStdString() << " cut at " << cut;
        }
    }
}

class TemplateFile : public ::testing::Test {
protected:
    QString Path() const { return profile.File(QStringLiteral("MyText.dat")); }
    TempProfile profile;
    RecordingUserInterface ui;
};

// Another program's UTF-16LE list without its mark is read as text, and saved with the mark.
TEST_F(TemplateFile, Utf16WithoutAMarkIsReadAndSavedWhole) {
    ASSERT_TRUE(profile.Write(QStringLiteral("MyText.dat"),
                              Utf16Le(QStringLiteral("Caf\u00E9 at 5\r\n\u20AC 10 ok\r\n"))));
    CTextTemplates list(CTextTemplates::MyTextKind(), Path(), &ui);
    list.Open();
    EXPECT_EQ(list.Texts(), (QStringList{"Caf\u00E9 at 5", "\u20AC 10 ok"}));
    ASSERT_TRUE(list.Add(QStringLiteral("New")));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(profile.Read(QStringLiteral("MyText.dat")),
              Hex("FF FE") + Utf16Le(QStringLiteral("New\r\nCaf\u00E9 at 5\r\n\u20AC 10 ok")));
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// A file with NUL bytes that is not UTF-16LE is not read, and the list is not saved over it.
TEST_F(TemplateFile, AListThatCouldNotBeReadIsNotSavedOver) {
    const QByteArray odd = Utf16Le(QStringLiteral("Hi there")) + "\n";
    ASSERT_TRUE(profile.Write(QStringLiteral("MyText.dat"), odd));
    CTextTemplates list(CTextTemplates::MyTextKind(), Path(), &ui);
    list.Open();
    EXPECT_TRUE(list.Texts().isEmpty());
    ASSERT_TRUE(list.Add(QStringLiteral("New")));
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(profile.Read(QStringLiteral("MyText.dat")), odd);
    EXPECT_TRUE(ui.SawBox(QStringLiteral("%1 holds NUL bytes but is not UTF-16LE text; it was "
                                         "not read")
                              .arg(Path())));
}

} // namespace
