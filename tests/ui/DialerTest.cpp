// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "contacts/CAlphabetBar.h"
#include "contacts/CDialerContactList.h"
#include "extras/CDlgDialer.h"
#include "extras/DialerContactPanel.h"
#include "extras/DialerPad.h"
#include "extras/DialerRules.h"
#include "extras/SkinFiles.h"
#include "settings/CCePropertySheet.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace {

using DialerRules::Tap;

// One row of the hit table: a point in the picture's own pixels, the area expected there and, for
// a key, its character. For the other areas key is 0 and is never compared.
struct TapCase {
    int x, y;
    Tap tap;
    char key;
};

// Points on and just off the bounds of every kind of area.
const TapCase kTaps[] = {
    {4, 109, Tap::Key, '1'},      {54, 138, Tap::Key, '1'},    {55, 138, Tap::None, 0},
    {3, 120, Tap::None, 0},       {4, 108, Tap::None, 0},      {4, 139, Tap::None, 0},
    {60, 145, Tap::Key, '5'},     {110, 174, Tap::Key, '5'},   {116, 183, Tap::Key, '9'},
    {166, 249, Tap::Key, '#'},    {167, 249, Tap::None, 0},    {166, 250, Tap::None, 0},
    {4, 220, Tap::Key, '*'},      {80, 230, Tap::Key, '0'},    {30, 214, Tap::None, 0},
    {199, 36, Tap::Backspace, 0}, {198, 50, Tap::None, 0},     {239, 63, Tap::Backspace, 0},
    {240, 63, Tap::None, 0},      {220, 35, Tap::None, 0},     {220, 64, Tap::None, 0},
    {15, 10, Tap::Copy, 0},       {14, 10, Tap::None, 0},      {33, 30, Tap::Copy, 0},
    {20, 9, Tap::None, 0},        {20, 31, Tap::None, 0},      {42, 20, Tap::Paste, 0},
    {41, 20, Tap::None, 0},       {61, 30, Tap::Paste, 0},     {69, 10, Tap::Edit, 0},
    {68, 20, Tap::None, 0},       {88, 30, Tap::Edit, 0},      {89, 30, Tap::None, 0},
    {102, 10, Tap::Contacts, 0},  {101, 10, Tap::None, 0},     {121, 30, Tap::Contacts, 0},
    {122, 30, Tap::None, 0},      {196, 6, Tap::Outgoing, 0},  {195, 6, Tap::None, 0},
    {205, 5, Tap::None, 0},       {215, 26, Tap::Outgoing, 0}, {171, 108, Tap::Dial, 0},
    {170, 120, Tap::None, 0},     {200, 107, Tap::None, 0},    {236, 138, Tap::Dial, 0},
    {237, 138, Tap::None, 0},     {171, 145, Tap::Clear, 0},   {200, 144, Tap::None, 0},
    {236, 175, Tap::Clear, 0},    {200, 176, Tap::None, 0},    {180, 110, Tap::Dial, 0},
};

// Both edges of an area belong to it. The "1" cell answers at (4,109) and (54,138), while x 3 and
// 55 and y 108 and 139 hit nothing, so it spans 51 by 30 pixels. A moved bound makes a row on one
// side of it fail, and the streamed point says which.
TEST(DialerRulesTest, TapAreasAndTheirBounds) {
    for (const TapCase& c : kTaps) {
        const DialerRules::Hit hit = DialerRules::HitAt(c.x, c.y);
        EXPECT_EQ(hit.tap, c.tap) << "at " << c.x << "," << c.y;
        // Only key rows pin the character, so HitAt may leave anything in hit.key for the other
        // areas.
        if (c.tap == Tap::Key)
            EXPECT_EQ(hit.key, QLatin1Char(c.key)) << "at " << c.x << "," << c.y;
    }
}

// A key does what its button on the picture does; other keys and letters do nothing (Escape
// is left to the dialog).
TEST(DialerRulesTest, KeysOfTheKeyboard) {
    // The rows differ in modifiers on purpose: keypad and Shift leave a character usable, while
    // Control turns "1" into nothing and makes L, C and V into contacts, copy and paste. Return
    // and the keypad's Enter are separate Qt keys, so each needs its own row.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        Tap tap;
        char digit;
    } cases[] = {
        {Qt::Key_0, Qt::NoModifier, "0", Tap::Key, '0'},
        {Qt::Key_5, Qt::KeypadModifier, "5", Tap::Key, '5'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*", Tap::Key, '*'},
        {Qt::Key_NumberSign, Qt::ShiftModifier, "#", Tap::Key, '#'},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", Tap::Key, '+'},
        {Qt::Key_A, Qt::NoModifier, "a", Tap::None, 0},
        {Qt::Key_1, Qt::ControlModifier, "1", Tap::None, 0},
        {Qt::Key_Escape, Qt::NoModifier, "", Tap::None, 0},
        {Qt::Key_Backspace, Qt::NoModifier, "", Tap::Backspace, 0},
        {Qt::Key_Delete, Qt::NoModifier, "", Tap::Clear, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", Tap::Dial, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", Tap::Dial, 0},
        {Qt::Key_F2, Qt::NoModifier, "", Tap::Edit, 0},
        {Qt::Key_L, Qt::ControlModifier, "", Tap::Contacts, 0},
        {Qt::Key_C, Qt::ControlModifier, "", Tap::Copy, 0},
        {Qt::Key_V, Qt::ControlModifier, "", Tap::Paste, 0},
    };
    for (const auto& c : cases) {
        // The event is built by hand and given straight to the rule, so the mapping is checked
        // without a window, focus or event delivery.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        const DialerRules::Hit hit = DialerRules::HitForKey(e);
        EXPECT_EQ(hit.tap, c.tap) << "key " << c.key;
        if (c.tap == Tap::Key) {
            EXPECT_EQ(hit.key, QLatin1Char(c.digit)) << "key " << c.key;
        }
    }
}

TEST(DialerRulesTest, NumberFontTextColourAndCleaning) {
    // The large font holds up to 13 characters; the 14th switches to the small one, and the
    // number's rectangle then starts at 72 instead of 68.
    EXPECT_TRUE(DialerRules::UsesLargeFont(13));
    EXPECT_FALSE(DialerRules::UsesLargeFont(14));
    // A QRect made from two points includes both corners: x 7 to 229 and y 68 to 107 make it 223
    // wide and 40 high.
    EXPECT_EQ(DialerRules::NumberRect(13), QRect(QPoint(7, 68), QPoint(229, 107)));
    EXPECT_EQ(DialerRules::NumberRect(14).top(), 72);
    // The text colour follows from the path alone. Both paths are plain strings, and no file is
    // created for them.
    EXPECT_TRUE(DialerRules::IsWhiteTextSkin(QStringLiteral("/usr/share/x/skins/chess-w.gif")));
    EXPECT_FALSE(DialerRules::IsWhiteTextSkin(QStringLiteral("/skins/paper.gif")));
    // Cleaning keeps the plus and the digits and drops the rest: "+62", "812", "555" and "01"
    // close up to "+6281255501".
    EXPECT_EQ(DialerRules::AsNumber(QStringLiteral("Tel: +62 (812) 555-01 ext")),
              QStringLiteral("+6281255501"));
    EXPECT_EQ(DialerRules::AsNumber(QString(40, QLatin1Char('7'))).size(), 28);
    // The limit is 28 characters. A key on a full number returns it unchanged, while 27 characters
    // still take one more.
    const QString full(28, QLatin1Char('1'));
    EXPECT_EQ(DialerRules::AppendKey(full, QLatin1Char('2')), full);
    EXPECT_EQ(DialerRules::AppendKey(full.left(27), QLatin1Char('2')), full.left(27) + "2");
}

// Fixture for the dialer in a running session. Each test calls Start first and Open after it;
// files and settings that the dialer must find when it opens are put in place before Open.
class Dialer : public UiTest {
protected:
    // Opens a dialer that records key tones instead of playing them. The recorder captures the
    // fixture, so the dialer must not outlive it; each test keeps it in a local pointer, which is
    // destroyed first. With autoDial the dialer calls the number by itself after it opens.
    std::unique_ptr<CDlgDialer> Open(const QString& number = QString(), bool autoDial = false) {
        auto d = std::make_unique<CDlgDialer>(Session(), number, autoDial, Frame());
        d->SetTonePlayer([this](const QString& path) { tones.append(path); });
        d->show();
        // Lets the show and layout events run, so that the first click meets a window already on
        // screen.
        QApplication::processEvents();
        return d;
    }
    // Clicks the pad at a point of the picture. The pad has the size of its skin, so these are the
    // same coordinates as in kTaps.
    void TapAt(CDlgDialer& d, int x, int y) {
        QTest::mouseClick(d.Pad(), Qt::LeftButton, {}, QPoint(x, y));
    }
    // Paths of the tones asked for, in order. Nothing empties the list during a test, so its size
    // counts all key tones since Open.
    QStringList tones;
};

TEST_F(Dialer, KeysBuildTheNumberUpToItsLimitWithATone) {
    Start();
    auto d = Open();
    // The shipped default skin: drawn at its natural size, the number in white.
    EXPECT_TRUE(d->SkinPath().endsWith(QStringLiteral("/skins/chess-w.gif")));
    EXPECT_FALSE(d->Pad()->Skin().isNull());
    // Equal sizes are what allow taps to be given in picture pixels; a stretched pad would shift
    // every area.
    EXPECT_EQ(d->Pad()->size(), d->Pad()->Skin().size());
    EXPECT_TRUE(d->Pad()->WhiteText());
    EXPECT_TRUE(boxes.BoxTexts().isEmpty()) << boxes.BoxTexts().join("; ").toStdString();
    // At any device-pixel ratio (a run with QT_SCALE_FACTOR=2 checks 2) the picture is drawn
    // scaled in step with the tap areas: a key's pixel lands where its tap area is.
    const qreal ratio = d->Pad()->devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2"))
        EXPECT_EQ(ratio, 2.0);
    // The grab comes in device pixels. At ratio 2 the point (12,130) is read at (24,260) and must
    // equal the skin's own pixel at (12,130). The three points lie on "1", "#" and the dial
    // button, far enough apart to show a wrong scale or offset.
    const QImage drawn = d->Pad()->grab().toImage();
    EXPECT_EQ(drawn.size(), d->Pad()->Skin().size() * ratio);
    for (const QPoint key : {QPoint(12, 130), QPoint(150, 240), QPoint(200, 112)})
        EXPECT_EQ(drawn.pixel(key * ratio), d->Pad()->Skin().pixel(key))
            << key.x() << "," << key.y() << " at ratio " << ratio;

    TapAt(*d, 54, 138);  // "1", on the cell's corner
    TapAt(*d, 55, 138);  // between two keys
    TapAt(*d, 85, 160);  // "5"
    TapAt(*d, 140, 235); // "#"
    EXPECT_EQ(d->Number(), QStringLiteral("15#"));
    // Four taps but three tones: the one at (55,138) lies between two cells and adds neither a
    // character nor a sound.
    ASSERT_EQ(tones.size(), 3);
    EXPECT_TRUE(tones.first().endsWith(QStringLiteral("/sounds/phone-tone.wav")));
    EXPECT_TRUE(QFileInfo::exists(tones.first())) << tones.first().toStdString();

    // The number already holds three characters, so 25 of these 30 taps fit and five are dropped.
    // The tones count the same way, 3 + 25 = 28, which shows that a refused key stays silent.
    for (int i = 0; i < 30; ++i)
        TapAt(*d, 30, 125);
    EXPECT_EQ(d->Number().size(), 28);
    EXPECT_EQ(tones.size(), 28) << "a tap on a full number plays no tone";

    TapAt(*d, 220, 50); // backspace
    EXPECT_EQ(d->Number().size(), 27);
    TapAt(*d, 200, 160); // clear
    // QString compares null and empty as equal, so this holds whichever of the two the dialer
    // keeps after clearing.
    EXPECT_EQ(d->Number(), QString());
    TapAt(*d, 220, 50); // backspace on nothing
    EXPECT_EQ(d->Number(), QString());
}

// The user's own key tone in the data folder is the one played.
TEST_F(Dialer, OwnKeyToneInTheDataFolderIsPlayed) {
    // Written before the dialer opens, so it is there when the tone is looked up. The recorder in
    // Open only stores the path, so four bytes are enough content.
    ASSERT_TRUE(profile.Write(QStringLiteral("phone-tone.wav"), QByteArray("RIFF")));
    Start();
    auto d = Open();
    TapAt(*d, 85, 160); // "5"
    // The whole list is compared: one tone for one key, and the shipped sound is not played beside
    // it.
    EXPECT_EQ(tones, QStringList{profile.File(QStringLiteral("phone-tone.wav"))});
}

TEST_F(Dialer, CopyPasteAndEditKeepPlusAndDigitsWithinTheLimit) {
    Start();
    auto d = Open(QStringLiteral("+62812"));
    TapAt(*d, 24, 20); // copy
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("+62812"));

    QApplication::clipboard()->setText(QStringLiteral("call me: +62 (812) 555-01, ok?"));
    // Paste replaces the number and does not append to it: the old "+62812" is gone, and the
    // clipboard text is cleaned as AsNumber does it.
    TapAt(*d, 51, 20); // paste
    EXPECT_EQ(d->Number(), QStringLiteral("+6281255501"));
    QApplication::clipboard()->setText(QString(40, QLatin1Char('9')));
    TapAt(*d, 51, 20);
    EXPECT_EQ(d->Number(), QString(28, QLatin1Char('9')));

    // The program's own editor: its caption and label, the number offered, a long text cut.
    QString caption, label, shown;
    // The editor is modal, so the tap that opens it returns only once it is closed. The timer is
    // therefore set first and fires inside the editor's own event loop. An ASSERT in the lambda
    // leaves only the lambda; the checks after the tap then fail on empty strings.
    QTimer::singleShot(0, [&] {
        QDialog* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        caption = editor->windowTitle();
        label = editor->findChild<QLabel*>(QStringLiteral("m_strLabel"))->text();
        QLineEdit* edit = editor->findChild<QLineEdit*>(QStringLiteral("m_strText"));
        shown = edit->text();
        // Cleaning comes before cutting: the space goes first, then "+1" takes two of the 28
        // places and 26 of the 30 fours remain. Cutting first would leave one four fewer.
        edit->setText(QStringLiteral("+1 ") + QString(30, QLatin1Char('4')));
        editor->accept();
    });
    TapAt(*d, 78, 20); // edit
    EXPECT_EQ(caption, QStringLiteral("Edit dest number"));
    EXPECT_EQ(label, QStringLiteral("Dest Number"));
    EXPECT_EQ(shown, QString(28, QLatin1Char('9')));
    EXPECT_EQ(d->Number(), QStringLiteral("+1") + QString(26, QLatin1Char('4')));

    QString offered;
    QString typed = QStringLiteral("0812 abc 34");
    bool accept = true;
    // Replaces the dialog by a function that gets the current number in text, writes the new one
    // there and returns whether it was accepted. It captures by reference, so changing typed or
    // accept below changes the answer to the next tap.
    d->SetNumberEditor([&](QWidget*, QString& text) {
        offered = text;
        text = typed;
        return accept;
    });
    TapAt(*d, 78, 20);
    EXPECT_EQ(offered, QStringLiteral("+1") + QString(26, QLatin1Char('4')));
    EXPECT_EQ(d->Number(), QStringLiteral("081234"));
    typed = QString(35, QLatin1Char('5'));
    TapAt(*d, 78, 20);
    EXPECT_EQ(d->Number(), QString(28, QLatin1Char('5')));
    typed = QString();
    TapAt(*d, 78, 20); // an empty text leaves the number
    EXPECT_EQ(d->Number(), QString(28, QLatin1Char('5')));
    // The function still writes "123" into text, but its false result must keep that from reaching
    // the number.
    accept = false;
    typed = QStringLiteral("123");
    TapAt(*d, 78, 20); // cancelled
    EXPECT_EQ(d->Number(), QString(28, QLatin1Char('5')));

    TapAt(*d, 205, 16); // outgoing
    // No box has been cleared since the start, so this also shows that the copies, pastes and
    // edits above raised none.
    EXPECT_EQ(boxes.BoxTexts(), QStringList{QStringLiteral("Outgoing Button")});
}

TEST_F(Dialer, ContactListShowsFiltersByLetterAndGivesItsNumber) {
    // The book has to be in the profile before Start. It holds two contacts with different
    // initials, so that a letter can single out one of them.
    QFile book(profile.Paths().File(QStringLiteral("contacts.vcf")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
               "TEL;TYPE=CELL:+628111\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Budi\r\nN:;Budi;;;\r\n"
               "TEL;TYPE=CELL:0812999\r\nEND:VCARD\r\n");
    // Closing flushes the buffered cards to disk; otherwise the session could read a cut book.
    book.close();
    Start();
    auto d = Open(QStringLiteral("5"));
    CDialerContactList* list = d->ContactPanel()->List();
    CAlphabetBar* bar = d->ContactPanel()->Bar();
    EXPECT_FALSE(list->isVisible());
    TapAt(*d, 111, 20); // contacts
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(bar->isVisible());
    ASSERT_EQ(list->Count(), 2);
    // The first zone of the bar gives "#", "A", then "B".
    const QPoint firstZone(bar->width() / 18, bar->height() / 2);
    // Repeated clicks on one zone step through its letters: "#" shows both rows, "A" leaves Ann
    // and the third click, "B", leaves Budi.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, firstZone);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->EntryAt(0).startsWith(QStringLiteral("Budi")));
    // An item view gets its mouse events through the viewport, and visualRect is given in the
    // viewport's coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    // The dialer was opened with "5". The result is not "50812999", so a chosen contact replaces
    // the number.
    EXPECT_EQ(d->Number(), QStringLiteral("0812999"));
    EXPECT_FALSE(list->isVisible()) << "a chosen contact hides the list and the letter bar";
    EXPECT_FALSE(bar->isVisible());
    TapAt(*d, 111, 20);
    ASSERT_TRUE(list->isVisible());
    // The last letter picked on the bar was "B", yet the refresh leaves Ann: it filters by "a" and
    // does not repeat the bar's last choice.
    d->RefreshContacts(); // the rows that start with "a"
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(list->EntryAt(0).startsWith(QStringLiteral("Ann")));
    QTest::mouseClick(bar, Qt::LeftButton, {}, firstZone); // "#": all rows
    EXPECT_EQ(list->Count(), 2);
    TapAt(*d, 111, 20);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(d->Number(), QStringLiteral("0812999")) << "the number survives hiding the list";
}

// A skin that is not a GIF, is damaged, claims an enormous size or is missing: the dialer says
// so, keeps no picture and still works.
TEST_F(Dialer, ABadSkinIsToldAndTheDialerStillWorks) {
    Start();
    QFile good(QStringLiteral(MRSMS_SOURCE_RES) + QStringLiteral("/skins/chess-w.gif"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray gif = good.readAll();
    // The patches below reach up to byte 789 (13 + 768 + 7, and one more for the high byte), so a
    // shorter file would be written past its end.
    ASSERT_GT(gif.size(), 800);
    QByteArray enormous = gif;
    // GIF stores its 16-bit numbers with the low byte first: 60000 is 0xEA60 and is written as
    // 0x60, 0xEA.
    auto put16 = [&enormous](int at, int v) {
        enormous[at] = char(v & 0xff);
        enormous[at + 1] = char(v >> 8);
    };
    // Bytes 6 and 8 hold the width and height of the logical screen, right after the six-byte
    // signature.
    put16(6, 60000);
    put16(8, 60000);
    // 13 header bytes and a palette of 256 colours at three bytes each put the next block at 781.
    // It must be the image descriptor itself, since an extension block there would make the two
    // offsets below hit the wrong bytes.
    ASSERT_EQ(enormous.at(13 + 768), char(0x2c)) << "the image descriptor follows the palette";
    // The image's own width and height follow the separator and the left and top positions. They
    // are raised too, so that the frame and the screen claim the same 60000 by 60000.
    put16(13 + 768 + 5, 60000);
    put16(13 + 768 + 7, 60000);
    QByteArray png;
    {
        // A valid PNG that is stored under a .gif name below, so its content and not its name or
        // size is what gets it refused.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage(240, 268, QImage::Format_RGB32).save(&b, "PNG");
    }
    const QDir dir(profile.Paths().DataDir());
    // The cut file keeps 40 bytes: the 13 of the header and 27 of the palette, so it ends before
    // any image data.
    const struct {
        const char* name;
        QByteArray data;
    } bad[] = {{"png.gif", png}, {"cut.gif", gif.left(40)}, {"huge.gif", enormous}};
    auto d = Open();
    for (const auto& b : bad) {
        const QString path = dir.filePath(QLatin1String(b.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.data);
        f.close();
        // Emptied in each round, so that the list must hold exactly the one message of this file.
        boxes.boxes.clear();
        d->LoadSkin(path);
        EXPECT_EQ(boxes.BoxTexts(), QStringList{QStringLiteral("ERROR WHEN LOADING IMAGE")})
            << b.name;
        // In the first round the default skin was loaded, so a null picture means that a failed
        // load also drops the old one.
        EXPECT_TRUE(d->Pad()->Skin().isNull()) << b.name;
    }
    boxes.boxes.clear();
    d->LoadSkin(dir.filePath(QStringLiteral("missing.gif")));
    EXPECT_EQ(boxes.BoxTexts(), QStringList{QStringLiteral("ERROR WHEN LOADING IMAGE")});
    // Paints at once with no picture set. The tap after it still gives "1", since the areas do not
    // depend on the picture.
    d->repaint();
    TapAt(*d, 30, 125);
    EXPECT_EQ(d->Number(), QStringLiteral("1"));
}

// The user's own skins come first; choosing one on the sheet's page takes effect at once and
// is kept in DialerSkin.
TEST_F(Dialer, ChooseBackgroundListsOwnSkinsFirstAndKeepsTheChoice) {
    Start();
    // QFile::copy does not create folders, so the skins folder has to exist first.
    QDir(profile.Paths().DataDir()).mkpath(QStringLiteral("skins"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MRSMS_SOURCE_RES) + QStringLiteral("/skins/paper.gif"),
                            profile.Paths().File(QStringLiteral("skins/mine.gif"))));
    auto d = Open();
    QStringList listed;
    // The sheet is modal, so this must be queued before ChooseBackground, which returns only when
    // the sheet is closed. Closing is enough to keep the choice; no button is pressed.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CCePropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        auto* list = sheet->findChild<QListWidget*>(QStringLiteral("m_lstSkin"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(int(listed.indexOf(QStringLiteral("paper"))));
        sheet->close();
    });
    d->ChooseBackground();
    // The own skin and the two shipped ones named here make three. The ASSERT also protects
    // first() below from an empty list.
    ASSERT_GE(listed.size(), 3);
    EXPECT_EQ(listed.first(), QStringLiteral("mine"));
    EXPECT_TRUE(listed.contains(QStringLiteral("chess-w")));
    // The setting holds the bare name, without folder or extension, and the path is worked out
    // from it.
    EXPECT_EQ(Settings().GetDialerSkin(), QStringLiteral("paper"));
    EXPECT_TRUE(d->SkinPath().endsWith(QStringLiteral("/skins/paper.gif")));
    EXPECT_FALSE(d->Pad()->WhiteText());
    EXPECT_FALSE(d->Pad()->Skin().isNull());
}

// A skin file named in capitals is listed without its extension and found again by that name
// when the dialer opens the next time.
TEST_F(Dialer, ASkinNamedInCapitalsIsFoundAgain) {
    QDir(profile.Paths().DataDir()).mkpath(QStringLiteral("skins"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MRSMS_SOURCE_RES) + QStringLiteral("/skins/paper.gif"),
                            profile.Paths().File(QStringLiteral("skins/Night.GIF"))));
    // Set before the dialer opens, by the bare name as the list shows it.
    Settings().SetDialerSkin(QStringLiteral("Night"));
    Start();
    auto d = Open();
    // The path must carry the file's real ".GIF": where file names are case-sensitive, "Night.gif"
    // would not open.
    EXPECT_TRUE(d->SkinPath().endsWith(QStringLiteral("/skins/Night.GIF")))
        << d->SkinPath().toStdString();
    EXPECT_FALSE(d->Pad()->Skin().isNull());
    EXPECT_TRUE(boxes.BoxTexts().isEmpty()) << boxes.BoxTexts().join("; ").toStdString();
}

// "Call": the dialer dials by itself one second after it opens, through the phone on a pty.
TEST_F(Dialer, AutomaticDialReachesThePhone) {
    std::unique_ptr<VirtualPhone> phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    Start(phone->Device());
    auto d = Open(QStringLiteral("+6281234567"), true);
    // The spy is attached after Open, but the second's delay before the dial leaves time for it.
    QSignalSpy finished(d.get(), &CDlgDialer::dialFinished);
    EXPECT_FALSE(Session().Worker().IsBusy()) << "it waits before it dials";
    ASSERT_TRUE(finished.wait(30000)) << "no dial";
    // The signal's first argument tells whether the dial succeeded; the phone's own record of
    // calls then confirms the number that reached it.
    EXPECT_TRUE(finished.first().first().toBool()) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(phone->Calls(), QStringList{QStringLiteral("+6281234567")});
    EXPECT_TRUE(boxes.BoxTexts().isEmpty()) << boxes.BoxTexts().join("; ").toStdString();
}

TEST_F(Dialer, APhoneThatRefusesTheDialIsTold) {
    std::unique_ptr<VirtualPhone> phone =
        VirtualPhone::Demo({QStringLiteral("--error"), QStringLiteral("ATD")});
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    Start(phone->Device());
    auto d = Open();
    TapAt(*d, 200, 120); // dial with no number: nothing happens
    EXPECT_FALSE(Session().Worker().IsBusy());
    TapAt(*d, 30, 125);
    // Made before the tap, so that even a quick end of the dial is counted.
    QSignalSpy finished(d.get(), &CDlgDialer::dialFinished);
    TapAt(*d, 200, 120);
    ASSERT_TRUE(finished.wait(60000)) << "no dial";
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_TRUE(boxes.BoxTexts().contains(
        QStringLiteral("sorry your mobilephone do not support this feature")))
        << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_TRUE(phone->Calls().isEmpty());
}

// Closed while the phone says nothing to the dial: the dial stops at its next wait, and the
// phone is not said to lack the feature.
TEST_F(Dialer, ClosingWhileDialingStopsTheDial) {
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--silent-after", "0"});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    // The time-out is 30 s and WaitIdle below allows 10 s, so becoming idle in time proves that
    // the wait was broken off and did not run out.
    Settings().SetTimeout(QStringLiteral("30000"));
    Start(phone.Device());
    auto d = Open(QStringLiteral("+6281234567"), true);
    // The dialer may only be closed once the worker is busy; closing it during the first second
    // would test a dial that never began.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Session().Worker().IsBusy(); }, 10000));
    // Destroys the dialog in the middle of the dial. The worker belongs to the session, so it
    // lives on and can be watched until it is idle.
    d.reset();
    ASSERT_TRUE(WaitIdle(10000)) << "a 30 s time-out was waited out";
    EXPECT_TRUE(boxes.BoxTexts().isEmpty()) << boxes.BoxTexts().join("; ").toStdString();
}

} // namespace
