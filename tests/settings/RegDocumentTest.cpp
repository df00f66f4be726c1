// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RegDocument.h"
#include "QtPrinters.h"
#include "settings/RegValueText.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Checks that .reg text can be parsed, edited and written again without losing or shifting
// anything the edit did not touch. Single entry lines go through RegValueText, while whole files
// go through RegDocument as bytes, with encoding and line ends included in what is compared. Most
// document tests follow one path: parse bytes, look up or set a value under a key path, serialize,
// then compare the bytes or parse them again. The remaining tests cover what must be refused:
// foreign files, oversized values and lines, and key paths or names that would corrupt the file.
const QString kSetting = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting");

// Puts the byte-order mark in front and copies the code units as they lie in memory, which is
// UTF-16LE on a little-endian host. The factor 2 turns code units into bytes.
QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// Undoes Utf16Le: two bytes of mark are skipped and the rest is halved into code units. A missing
// mark fails the test but does not stop the conversion.
QString DecodeUtf16Le(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// MRSMS_TEST_DATA has to be a string literal set by the build, since it is joined to the path at
// compile time. A file that cannot be opened is reported by name, and the caller goes on with an
// empty array.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/settings/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// One line of .reg text and what parsing must give. When isValue is false the remaining fields are
// not looked at, because the test returns before comparing them.
struct EntryCase {
    const char* line;
    bool isValue;
    const char* name;
    quint32 type;
    QByteArray data;
};

// Takes the expected bytes from RegValue::Sz itself, so the string rows check quoting and escapes,
// not the stored layout of a string.
QByteArray Sz(const char16_t* text) {
    return RegValue::Sz(QString(), QString::fromUtf16(text)).data;
}

const EntryCase kEntries[] = {
    {R"("a"="plain")", true, "a", kRegSz, Sz(u"plain")},
    {R"("a"="C:\\Sounds\\x.wav")", true, "a", kRegSz, Sz(u"C:\\Sounds\\x.wav")},
    {R"("a"="say \"hi\"")", true, "a", kRegSz, Sz(u"say \"hi\"")},
    {R"("a\"b"="")", true, "a\"b", kRegSz, Sz(u"")},
    {R"(@="default")", true, "", kRegSz, Sz(u"default")},
    {R"("a" = "spaced")", true, "a", kRegSz, Sz(u"spaced")},
    {R"("a"="not \n an escape")", true, "a", kRegSz, Sz(u"not \\n an escape")},
    {R"("a"=dword:0000000c)", true, "a", kRegDword, QByteArray("\x0c\0\0\0", 4)},
    {R"("a"=DWORD:FFFFFFFF)", true, "a", kRegDword, QByteArray("\xff\xff\xff\xff", 4)},
    {R"("a"=dword:1)", true, "a", kRegDword, QByteArray("\x01\0\0\0", 4)},
    {R"("a"=hex:01,02,ff)", true, "a", kRegBinary, QByteArray("\x01\x02\xff")},
    {R"("a"=hex(2):41,00,00,00)", true, "a", kRegExpandSz, QByteArray("A\0\0\0", 4)},
    {R"("a"=hex(b):01,00,00,00,00,00,00,00)", true, "a", 0xb, QByteArray("\x01\0\0\0\0\0\0\0", 8)},
    {R"("a"=hex:)", true, "a", kRegBinary, QByteArray()},
    // Not values: kept as text.
    {R"("a"=dword:123456789)", false, "", 0, {}},
    {R"("a"=dword:)", false, "", 0, {}},
    {R"("a"=dword:12345678 9)", false, "", 0, {}},
    {R"("a"="unterminated)", false, "", 0, {}},
    {R"("a"="trailing" junk)", false, "", 0, {}},
    {R"("a"=-)", false, "", 0, {}},
    {R"("a"=hex:zz)", false, "", 0, {}},
    {R"("a"=hex:123)", false, "", 0, {}},
    {R"(; "a"="comment")", false, "", 0, {}},
    {R"(a="bare name")", false, "", 0, {}},
};

// GoogleTest finds this by argument lookup and shows the .reg line in its messages instead of the
// raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.line;
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

// Presence is asserted first, so an empty result past that point is a refusal the row asked for,
// and v can be dereferenced below it.
TEST_P(EntryTest, ParsesOrRefuses) {
    const EntryCase& c = GetParam();
    const std::optional<RegValue> v = RegValueText::Parse(QString::fromUtf8(c.line));
    ASSERT_EQ(v.has_value(), c.isValue) << c.line;
    if (!v)
        return;
    EXPECT_EQ(v->name, QString::fromUtf8(c.name));
    EXPECT_EQ(v->type, c.type);
    // Compared as hex so that a failure prints readable digits, even for zero bytes.
    EXPECT_EQ(v->data.toHex(), c.data.toHex());
}

INSTANTIATE_TEST_SUITE_P(Lines, EntryTest, ::testing::ValuesIn(kEntries));

// What is written reads back as the same value, and a text that holds a line break or a zero
// cannot end its line early (it goes out as hex(1)).
TEST(RegValueTextTest, FormatReadsBackAsTheSameValue) {
    // Each value strains one rule of the writer. The first ends in a backslash, which must not
    // escape the closing quote. The 200 bytes need three characters each, about 600 in all, so
    // they have to be split over several lines. The last has the dword type but only two bytes;
    // the dword: form would read back as four, so it must be written some other way.
    const RegValue values[] = {
        RegValue::Sz(QStringLiteral("path"), QStringLiteral("C:\\a \"b\" \\\\c\\")),
        RegValue::Sz(QStringLiteral("quote\"name"), QStringLiteral("")),
        RegValue::Sz(QStringLiteral("evil"),
                     QStringLiteral("x\r\n[HKEY_LOCAL_MACHINE\\X]\r\n\"IsActivePass\"=dword:1")),
        RegValue::Sz(QStringLiteral("nul"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
        RegValue::Sz(QStringLiteral("unicode"), QStringLiteral("Sélamat ☺ 日本")),
        RegValue::Sz(QStringLiteral("bom"), QChar(0xFEFF) + QStringLiteral("text")),
        RegValue::Dword(QStringLiteral("neg"), -1),
        RegValue::Dword(QStringLiteral("big"), 0x00FFF3BD),
        RegValue{QStringLiteral("long"), kRegBinary, QByteArray(200, '\x5a')},
        RegValue{QStringLiteral("odd"), kRegDword, QByteArray("\x01\x02", 2)},
    };
    for (const RegValue& v : values) {
        const QStringList lines = RegValueText::Format(v);
        // A line ending in a backslash continues on the next one, so each line but the last must
        // have it.
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines.at(i).endsWith(QLatin1Char('\\'))) << lines.join('|').toStdString();
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
            // The limit counts characters, with the indent and the trailing backslash included.
            EXPECT_LE(line.size(), 80);
        }
        // Through a whole document, so that continuation lines are joined as on reading.
        RegDocument doc;
        // The document starts empty, so setting the value also has to create the key.
        doc.SetValue(kSetting, v);
        const std::optional<RegDocument> back = RegDocument::Parse(doc.Serialize());
        ASSERT_TRUE(back);
        const RegValue* read = back->FindValue(kSetting, v.name);
        ASSERT_NE(read, nullptr) << v.name.toStdString();
        EXPECT_EQ(*read, v) << lines.join('|').toStdString();
        // If the line break in "evil" got out unescaped, its second line would be read as a key
        // header and X would show up beside SOFTWARE.
        EXPECT_EQ(back->Subkeys(QStringLiteral("HKEY_LOCAL_MACHINE")),
                  QStringList{QStringLiteral("SOFTWARE")});
    }
}

// The comparison is on bytes, so the mark, line ends, blank lines and the way hex data is wrapped
// must all survive.
TEST(RegDocumentTest, HandheldExportIsRewrittenByteForByteWhenNothingChanges) {
    const QByteArray original = Fixture("handheld-export.reg");
    const std::optional<RegDocument> doc = RegDocument::Parse(original);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->TextEncoding(), RegDocument::Encoding::Utf16Le);
    EXPECT_EQ(doc->Serialize(), original);

    const RegValue* lastPath = doc->FindValue(kSetting, QStringLiteral("LastPath"));
    ASSERT_NE(lastPath, nullptr);
    // The path is stored as an expandable string, and Text() has to decode that type as well as a
    // plain string.
    EXPECT_EQ(lastPath->type, kRegExpandSz);
    EXPECT_EQ(lastPath->Text(), QStringLiteral("\\My Documents"));
}

TEST(RegDocumentTest, ChangingOneValueRewritesOnlyItsLine) {
    const QByteArray original = Fixture("handheld-export.reg");
    std::optional<RegDocument> doc = RegDocument::Parse(original);
    ASSERT_TRUE(doc);
    // Names match without regard to case; the file keeps its own spelling.
    EXPECT_TRUE(doc->SetValue(kSetting.toUpper(), RegValue::Dword(QStringLiteral("ISHAPUS"), 0)));
    // The value is already 0 after the call above, so SetValue reports that nothing changed.
    EXPECT_FALSE(doc->SetValue(kSetting, RegValue::Dword(QStringLiteral("isHapus"), 0)));
    QString expected = DecodeUtf16Le(original);
    // The expected text is made from the fixture itself. Comparing all of it below shows that no
    // other line moved.
    expected.replace(QStringLiteral("\"isHapus\"=dword:00000001"),
                     QStringLiteral("\"isHapus\"=dword:00000000"));
    EXPECT_EQ(DecodeUtf16Le(doc->Serialize()), expected);
}

// A new value goes straight after the last value of its key, ahead of the trailing comment and
// blank line. A new key goes to the end, followed by a blank line of its own. The input's LF line
// ends and unmarked UTF-8 are kept.
TEST(RegDocumentTest, NewValuesAndKeysGoWhereRegeditWouldPutThem) {
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\n"
                       "\"a\"=dword:00000001\n"
                       "; note\n\n");
    std::optional<RegDocument> doc = RegDocument::Parse(text.toUtf8());
    ASSERT_TRUE(doc);
    doc->SetValue(kSetting, RegValue::Sz(QStringLiteral("b"), QStringLiteral("x")));
    doc->SetValue(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Sms"),
                  RegValue::Dword(QStringLiteral("c"), 2));
    EXPECT_EQ(QString::fromUtf8(doc->Serialize()),
              QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\n"
                             "\"a\"=dword:00000001\n"
                             "\"b\"=\"x\"\n"
                             "; note\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Sms]\n"
                             "\"c\"=dword:00000002\n\n"));

    // A document not read from a file is written as marked UTF-16LE with CRLF. Creating a deep key
    // also writes a header for each parent below the root, in order from the top.
    RegDocument fresh;
    fresh.CreateKey(kSetting);
    EXPECT_EQ(DecodeUtf16Le(fresh.Serialize()),
              QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\r\n\r\n"));
}

TEST(RegDocumentTest, ReadsTheEncodingsAndLineEndsItMeets) {
    const QString body = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1]\r\n"
                                        "\"t\"=\"Sélamat\"\r\n")
                             .arg(kSetting);
    // The same text as UTF-16LE, UTF-8 with and without a mark, UTF-8 with LF, and Latin-1. In the
    // last, é is the single byte E9 followed by a plain l, which is not valid UTF-8, and that is
    // what tells it apart from the unmarked UTF-8 input.
    const QByteArray inputs[] = {
        Utf16Le(body),
        QByteArray("\xEF\xBB\xBF") + body.toUtf8(),
        body.toUtf8(),
        QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8(),
        body.toLatin1(), // an old ANSI file
    };
    for (const QByteArray& bytes : inputs) {
        const std::optional<RegDocument> doc = RegDocument::Parse(bytes);
        ASSERT_TRUE(doc);
        const RegValue* v = doc->FindValue(kSetting, QStringLiteral("t"));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Text(), QStringLiteral("Sélamat"));
        EXPECT_EQ(doc->Serialize(), bytes); // written back in its own encoding and line ends
    }
}

// Found by fuzzing: stray carriage returns and a doubled byte-order mark must not make each
// rewrite differ from the one before.
TEST(RegDocumentTest, RewritingIsStable) {
    const QByteArray inputs[] = {
        "Windows Registry Editor Version 5.00\n\r\r\r\n[HKEY_LOCAL_MACHINE\\A]\r\r\n\"a\"=\"b\"\n",
        "\xEF\xBB\xBF\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n",
    };
    for (const QByteArray& bytes : inputs) {
        const std::optional<RegDocument> doc = RegDocument::Parse(bytes);
        ASSERT_TRUE(doc);
        const QByteArray once = doc->Serialize();
        // The first rewrite may tidy the input and differ from it. From then on, parsing and
        // writing must reproduce the same bytes.
        EXPECT_EQ(RegDocument::Parse(once)->Serialize(), once);
    }
    // An ANSI file takes UTF-8 once it holds a character that Latin-1 lacks.
    std::optional<RegDocument> ansi =
        RegDocument::Parse("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"t\"=\"caf\xE9\"\r\n");
    ASSERT_TRUE(ansi);
    ansi->SetValue(QStringLiteral("HKEY_LOCAL_MACHINE\\A"),
                   RegValue::Sz(QStringLiteral("u"), QStringLiteral("☺")));
    const std::optional<RegDocument> back = RegDocument::Parse(ansi->Serialize());
    ASSERT_TRUE(back);
    // The old value must be converted along with the rest: its é was the byte E9 and has to become
    // C3 A9 once the file is UTF-8.
    EXPECT_EQ(back->FindValue(QStringLiteral("HKEY_LOCAL_MACHINE\\A"), QStringLiteral("t"))->Text(),
              QStringLiteral("café"));
    EXPECT_EQ(back->FindValue(QStringLiteral("HKEY_LOCAL_MACHINE\\A"), QStringLiteral("u"))->Text(),
              QStringLiteral("☺"));
}

// Found by fuzzing: an ANSI file whose rewritten bytes happen to be valid UTF-8 ("Ã©") would be
// read back as UTF-8 ("é"); such a file is written as UTF-8 instead.
TEST(RegDocumentTest, AnsiBytesThatReadAsUtf8AreWrittenAsUtf8) {
    std::optional<RegDocument> ansi =
        RegDocument::Parse("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"t\"=\"caf\xE9\"\r\n");
    ASSERT_TRUE(ansi);
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\A");
    ASSERT_TRUE(
        ansi->SetValue(key, RegValue::Sz(QStringLiteral("u"), QStringLiteral("\u00C3\u00A9"))));
    // This removes the last byte that was invalid as UTF-8, the E9 before a quote. What remains in
    // Latin-1 is C3 A9 from "u", which a reader would take for a single é, so the choice of
    // encoding has to depend on the finished bytes.
    ASSERT_TRUE(ansi->SetValue(key, RegValue::Sz(QStringLiteral("t"), QStringLiteral("x"))));
    const std::optional<RegDocument> back = RegDocument::Parse(ansi->Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FindValue(key, QStringLiteral("u"))->Text(), QStringLiteral("\u00C3\u00A9"));
    EXPECT_EQ(back->Serialize(), ansi->Serialize());
    // The fuzzer's own input: a UTF-8 mark before a byte that is no UTF-8.
    std::optional<RegDocument> doc = RegDocument::Parse("\xEF\xBB\xBF\xA0");
    ASSERT_TRUE(doc);
    // The three characters after the t are U+00EF, U+00BB and U+00BF. As Latin-1 they would be the
    // bytes EF BB BF, the same as a UTF-8 mark, so the name must still be found after a rewrite.
    const RegValue name = RegValue::Sz(QStringLiteral("t\u00EF\u00BB\u00BF"), QStringLiteral("v"));
    ASSERT_TRUE(doc->SetValue(key, name));
    const std::optional<RegDocument> reread = RegDocument::Parse(doc->Serialize());
    ASSERT_TRUE(reread);
    const RegValue* found = reread->FindValue(key, name.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Text(), QStringLiteral("v"));
}

TEST(RegDocumentTest, LaterEntriesWinAndDeletionsAreNoKeys) {
    // The single arg() call fills in all three %1 places, so the same key has two sections and the
    // deletion names a child of it.
    const QString text = QStringLiteral("REGEDIT4\n[%1]\n\"a\"=\"first\"\n[%1]\n\"a\"=\"second\"\n"
                                        "[-%1\\Old]\n\"b\"=\"gone\"\n")
                             .arg(kSetting);
    std::optional<RegDocument> doc = RegDocument::Parse(text.toUtf8());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->FindValue(kSetting, QStringLiteral("a"))->Text(), QStringLiteral("second"));
    // A header starting with a minus asks for a key to be deleted. It creates neither that key nor
    // a home for the "b" line under it.
    EXPECT_FALSE(doc->HasKey(kSetting + QStringLiteral("\\Old")));
    EXPECT_TRUE(doc->Subkeys(kSetting).isEmpty());
    doc->SetValue(kSetting, RegValue::Sz(QStringLiteral("a"), QStringLiteral("third")));
    // An edit goes to the entry that counts, the later one. The earlier duplicate stays in the
    // file as it was, and reading again gives "third".
    EXPECT_TRUE(QString::fromUtf8(doc->Serialize()).contains(QStringLiteral("\"a\"=\"first\"")));
    EXPECT_EQ(
        RegDocument::Parse(doc->Serialize())->FindValue(kSetting, QStringLiteral("a"))->Text(),
        QStringLiteral("third"));
}

TEST(RegDocumentTest, RefusesWhatIsNoRegistryFile) {
    QString error;
    EXPECT_FALSE(RegDocument::Parse("[Desktop Entry]\nName=x\n", &error));
    // The message quotes the offending line, so a user can see what kind of file was opened.
    EXPECT_TRUE(error.contains(QStringLiteral("[Desktop Entry]"))) << error.toStdString();
    // An empty file, or one of blank lines only, is an empty document and not an error.
    EXPECT_TRUE(RegDocument::Parse(QByteArray()));
    EXPECT_TRUE(RegDocument::Parse("\r\n\r\n"));
}

// A value over 64 KiB, or a line over 1 MiB, is no setting: the file is refused with the line,
// so that it is neither read in part nor written over. A value that large is not set either.
TEST(RegDocumentTest, ValuesAndLinesOverTheirLimitsAreRefusedWithTheLine) {
    // The head takes up four lines, so the text of each case below starts on the fifth, the number
    // its message must give.
    const QString head = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1]\r\n"
                                        "\"a\"=\"1\"\r\n")
                             .arg(kSetting);
    RegDocument writer;
    // Exactly at the limit is still allowed; one more byte makes SetValue return false.
    const QByteArray limit(RegDocument::kMaxValueBytes, 'x');
    ASSERT_TRUE(writer.SetValue(kSetting, RegValue{QStringLiteral("big"), kRegBinary, limit}));
    EXPECT_FALSE(writer.SetValue(
        kSetting, RegValue{QStringLiteral("huge"), kRegBinary, limit + QByteArray(1, 'x')}));
    const std::optional<RegDocument> atLimit = RegDocument::Parse(writer.Serialize());
    ASSERT_TRUE(atLimit) << "what is written at the limit reads back";
    EXPECT_EQ(atLimit->FindValue(kSetting, QStringLiteral("big"))->data, limit);

    // The value limit counts stored bytes, not file bytes: 40000 letters are 80000 bytes as
    // UTF-16, over 65536 even when the file is UTF-8. The hex case has 70001 bytes over two lines
    // and is reported at its first. The last case shows that a comment is held to the line limit
    // too.
    const struct {
        const char* name;
        QString text;
        const char* says;
    } cases[] = {
        {"long text", QStringLiteral("\"t\"=\"%1\"\r\n").arg(QString(40000, u'y')),
         "line 5: the value \"t\" is larger than 65536 bytes"},
        {"long hex",
         QStringLiteral("\"h\"=hex:%1\\\r\n  00\r\n").arg(QStringLiteral("00,").repeated(70000)),
         "line 5: the value \"h\" is larger than 65536 bytes"},
        {"long line", QStringLiteral("; %1\r\n").arg(QString(1100000, u'z')),
         "line 5 is longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message must be the same in both encodings, though the UTF-16 file is about twice as
        // long.
        for (const QByteArray& bytes : {(head + c.text).toUtf8(), Utf16Le(head + c.text)}) {
            QString error;
            EXPECT_FALSE(RegDocument::Parse(bytes, &error));
            EXPECT_EQ(error, QString::fromLatin1(c.says));
        }
    }
}

// The bad paths are one that closes its bracket and opens another header, one with an empty part
// between two backslashes, and one that ends in a backslash.
TEST(RegDocumentTest, KeyPathsThatWouldBreakTheFileAreRefused) {
    RegDocument doc;
    for (const QString& bad :
         {QStringLiteral("HKEY_LOCAL_MACHINE\\A]\r\n[HKEY_LOCAL_MACHINE\\B"),
          QStringLiteral("HKEY_LOCAL_MACHINE\\\\A"), QStringLiteral("HKEY_LOCAL_MACHINE\\A\\")}) {
        EXPECT_FALSE(doc.SetValue(bad, RegValue::Dword(QStringLiteral("x"), 1)));
    }
    EXPECT_FALSE(doc.SetValue(kSetting, RegValue::Dword(QStringLiteral("x\ny"), 1)));
    // The path was good and only the value name was bad, yet the key must not exist: a refused
    // SetValue leaves nothing behind.
    EXPECT_FALSE(doc.HasKey(kSetting));
}

// Serial2 and serial2 are one key, listed in the spelling that came first. IrDA was created only
// as the parent of Deep but still counts, while Deep and Deeper lie too far down to be listed.
TEST(RegDocumentTest, SubkeysAreTheDirectChildrenSorted) {
    RegDocument doc;
    const QString base = QStringLiteral("HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn");
    doc.CreateKey(base + QStringLiteral("\\Serial2"));
    doc.CreateKey(base + QStringLiteral("\\IrDA\\Deep"));
    doc.CreateKey(base + QStringLiteral("\\serial2\\Deeper"));
    doc.CreateKey(base + QStringLiteral("\\Bluetooth"));
    EXPECT_EQ(doc.Subkeys(base), (QStringList{QStringLiteral("Bluetooth"), QStringLiteral("IrDA"),
                                              QStringLiteral("Serial2")}));
}

} // namespace
