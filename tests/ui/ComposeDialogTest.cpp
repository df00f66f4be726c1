// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "compose/CDlgComposeSms.h"
#include "contacts/CContactListCtrl.h"
#include "contacts/CDlgContact.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Drives the compose dialog as a user would, with keys, clicks and wheel steps, and checks what
// ends up in the store, the settings and the phone. Most tests seed the store or settings, start
// the main window, open the dialog over it and look up its widgets by object name. Question boxes
// are answered from a queue that must be filled before the action that asks. Tests that send run
// against a virtual phone, which must be started before the window that takes its device, and they
// pump events until the dialog closes or stops sending.
const QString kSaveQuestion = QStringLiteral("Save Sms to 'Drafts' folder ?");

class ComposeDialog : public UiTest {
protected:
    // Shown without a modal loop, so the test goes on driving it. The caller owns the dialog, and
    // closing it leaves the object alive for result() to be read.
    std::unique_ptr<CDlgComposeSms> Open(const QString& mode, const CSMS* source = nullptr,
                                         bool quote = false) {
        auto d =
            std::make_unique<CDlgComposeSms>(Session(), mode, source, quote, false, false, Frame());
        d->show();
        QApplication::processEvents();
        return d;
    }
    template <typename T> T* In(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QString::fromLatin1(name));
        // EXPECT and not ASSERT, since gtest's fatal checks only work in functions that return
        // void; a missing widget is reported by name and null goes back to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Gives copies in store order. They do not follow later changes, so a test calls this again
    // after each action it wants to check.
    std::vector<CSMS> InFolder(const QString& folder) const {
        std::vector<CSMS> out;
        for (const CSMS& r : Session().Store().Records()) {
            if (r.IsInFolder(folder)) {
                out.push_back(r);
            }
        }
        return out;
    }
    // One wheel step over a closed drop-down list.
    static void WheelOver(QWidget* w, int delta) {
        // The event goes straight to the widget, wherever the real pointer is. A delta of 120 is
        // one notch of a common wheel, and a negative one turns it towards the user.
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
    // Opens the list and clicks one of its items.
    static void PickInOpenList(QComboBox* combo, int row) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const QModelIndex index = view->model()->index(row, 0);
        // Scrolled into view first, because the click needs a point inside the viewport and a row
        // further down may lie outside it.
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at, 500);
        QApplication::processEvents();
    }
    // The dialog active again once a drop-down list has closed.
    static void BackTo(QWidget* dialog) {
        // Pending events run first so that the closing list is gone before the dialog is
        // activated. Tests that type into QApplication::focusWidget() need this, as there is no
        // focus widget without an active window.
        QApplication::processEvents();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        // Events are served while waiting, so timers and queued signals of the window still run.
        // The condition is tested once more after the loop, so one that comes true in the last
        // round still counts.
        while (!done() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
};

// Two drafts written at the same time of day on different days: modifying the second
// overwrites exactly that one.
TEST_F(ComposeDialog, ModifyReplacesExactlyTheRecordOpened) {
    SeedStore({UiSms(Folder::Drafts(), "", "first draft", "20", "10", 1),
               UiSms(Folder::Drafts(), "", "second draft", "21", "10", 1)});
    Start();
    std::vector<CSMS> drafts = InFolder(Folder::Drafts());
    ASSERT_EQ(drafts.size(), 2u);
    CSMS second = drafts[1];
    // Only the copy handed to the dialog is changed, not the stored record, so the flag has to
    // travel through the dialog to be saved.
    second.m_bFlash = 1;
    auto d = Open(QStringLiteral("RubahDraft"), &second);
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("second draft"));
    EXPECT_TRUE(In<QCheckBox>(d.get(), "m_chkFlash")->isChecked()) << "Modify keeps Flash SMS";
    // Selected so that the typing replaces the old text instead of being added to it.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("edited"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnDrafts"), Qt::LeftButton);
    EXPECT_EQ(d->result(), CDlgComposeSms::SavedToDrafts);

    // Fetched again, as the earlier vector holds the records from before the save. The count of 2
    // rules out an added copy, and the texts show that the first draft was left alone.
    drafts = InFolder(Folder::Drafts());
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0].m_strText, QStringLiteral("first draft"));
    EXPECT_EQ(drafts[1].m_strText, QStringLiteral("edited"));
    EXPECT_EQ(drafts[1].m_bFlash, 1);
    EXPECT_EQ(drafts[1].m_strToNumber, QStringLiteral("+6281999"));
}

// A draft removed while it was being edited is kept as a new record, not dropped.
TEST_F(ComposeDialog, ModifyOfARemovedRecordStoresItAsNew) {
    SeedStore({UiSms(Folder::Outbox(), "", "queued", "20", "10", 1)});
    Start();
    // The copy keeps the id, which is what removes the record from the store below while the
    // dialog is still open on it.
    CSMS queued = InFolder(Folder::Outbox()).at(0);
    auto d = Open(QStringLiteral("RubahDraft"), &queued);
    ASSERT_TRUE(Session().Store().RemoveRecord(queued.m_nId));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral(" later"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnOutbox"), Qt::LeftButton);
    EXPECT_EQ(d->result(), CDlgComposeSms::SavedToOutbox);
    const std::vector<CSMS> outbox = InFolder(Folder::Outbox());
    ASSERT_EQ(outbox.size(), 1u);
    // The caret of a newly opened message stands at its start, so " later" lands in front of
    // "queued".
    EXPECT_EQ(outbox[0].m_strText, QStringLiteral(" laterqueued"));
}

// OK, Escape and the close button all ask before the typed text goes.
TEST_F(ComposeDialog, OkEscapeAndCloseAskToSaveToDrafts) {
    Start();
    {
        auto d = Open(QStringLiteral("Baru"));
        QTest::keyClicks(In<QLineEdit>(d.get(), "m_edtTo"), QStringLiteral("0811"));
        // Queued before the key, since the question is asked and answered while the key is being
        // handled.
        boxes.QueueAnswers({MsgAnswer::Cancel});
        QTest::keyClick(d.get(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "Cancel keeps the dialog open";
        EXPECT_TRUE(boxes.SawBox(kSaveQuestion, QStringLiteral("Confirmation")));
        boxes.QueueAnswers({MsgAnswer::Yes});
        // Same dialog, second try: the Cancel above must have left it able to ask again. A number
        // alone, without message text, is enough to be asked about and saved.
        d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), CDlgComposeSms::SavedToDrafts);
        ASSERT_EQ(InFolder(Folder::Drafts()).size(), 1u);
        EXPECT_EQ(InFolder(Folder::Drafts())[0].m_strToNumber, QStringLiteral("0811"));
    }
    {
        auto d = Open(QStringLiteral("Baru"));
        QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("hi"));
        boxes.QueueAnswers({MsgAnswer::No});
        d->accept();
        EXPECT_FALSE(d->isVisible());
        // The one draft is from the block before; a wrong save here would make it 2.
        EXPECT_EQ(InFolder(Folder::Drafts()).size(), 1u) << "No saves nothing";
    }
    {
        // Remembers how many boxes came up so far, so that the check below sees a new question
        // whatever the earlier blocks asked.
        const int asked = boxes.boxes.size();
        auto d = Open(QStringLiteral("Baru"));
        QTest::keyClick(d.get(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "empty boxes close at once";
        EXPECT_EQ(boxes.boxes.size(), asked);
    }
}

// Cut, Copy and Paste act on the box that last had the focus, whatever the buttons do to it.
TEST_F(ComposeDialog, EditButtonsActOnTheLastFocusedBox) {
    Start();
    auto d = Open(QStringLiteral("Baru"));
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    // Emptied first, or text left by an earlier test would look like a copy made by the button.
    QApplication::clipboard()->clear();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnCopy"), Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "no box had the focus yet";

    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("Ann<0811>"));
    to->selectAll();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnCut"), Qt::LeftButton);
    // The click on Cut must not change which box is remembered; "tujuan" is the dialog's name for
    // the To box.
    EXPECT_EQ(d->FocusBox(), QStringLiteral("tujuan"));
    EXPECT_TRUE(to->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ann<0811>"));

    text->setFocus();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnPaste"), Qt::LeftButton);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Ann<0811>"));
    // Pasting into the message must leave the To box alone, which shows that the remembered box
    // moved with the focus.
    EXPECT_TRUE(to->text().isEmpty());
}

// The smiley buttons take no focus, so the message box never loses it: the smiley goes where
// the user is typing, over a selection, and the panel opens over the box without moving it.
TEST_F(ComposeDialog, SmileysGoWhereTheUserIsTyping) {
    Start();
    auto d = Open(QStringLiteral("Baru"));
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    auto* panel = In<QFrame>(d.get(), "m_pnlSmiley");
    auto* counter = In<QLabel>(d.get(), "m_strCounter");
    auto* toggle = In<QToolButton>(d.get(), "m_btnSmiley");
    EXPECT_EQ(counter->text(), QStringLiteral("0/1 SMS, GSM, 160 left"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Hello "));
    // Taken before the panel opens, to prove that opening it does not push the message box aside.
    const QRect boxBefore = text->geometry();
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(text->geometry(), boxBefore) << "the panel lies over the box";
    EXPECT_TRUE(panel->geometry().intersects(text->geometry()));
    // The mapped point is the first row below the button, and taking 1 off turns "greater than"
    // into "at or below": with that row at 40, a panel at 40 passes and one at 39 fails.
    EXPECT_GT(panel->y(), toggle->mapTo(d.get(), QPoint(0, toggle->height())).y() - 1);
    QTest::mouseClick(In<QToolButton>(d.get(), "btnSmiley1"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible()) << "a smiley closes the panel";
    // Sent to whatever has the focus, not to the message box by name, so the test fails if the
    // smiley button or the panel took it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Hello :-)x"));
    // Six characters of "Hello ", three of the smiley and the "x" make 10, which leaves 150 of
    // 160.
    EXPECT_EQ(counter->text(), QStringLiteral("10/1 SMS, GSM, 150 left"));

    QTextCursor c = text->textCursor();
    // First the anchor at 5, then the caret at 0, so the caret stands before the selected text.
    // The smiley must still replace the whole selection and leave the caret after its own three
    // characters.
    c.setPosition(5);
    c.setPosition(0, QTextCursor::KeepAnchor); // "Hello", selected backwards
    text->setTextCursor(c);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(In<QToolButton>(d.get(), "btnSmiley0"), Qt::LeftButton);
    EXPECT_EQ(text->toPlainText(), QStringLiteral(":-D :-)x"));
    EXPECT_EQ(text->textCursor().position(), 3);
    EXPECT_FALSE(text->textCursor().hasSelection());
}

// A template goes in at the caret only when the user picks it in the open list; the wheel or
// the arrow keys over the closed list choose nothing, and Escape gives the typing back to the
// message box.
TEST_F(ComposeDialog, OnlyAConfirmedTemplateIsInserted) {
    Start();
    auto d = Open(QStringLiteral("Baru"));
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    auto* templates = In<QComboBox>(d.get(), "m_cmbTemplate");
    // Room for the caption in front, "Edit..." at the end and real templates between them; without
    // those the pick of row 1 below would prove nothing.
    ASSERT_GT(templates->count(), 3);
    EXPECT_EQ(templates->itemText(0), QStringLiteral("Text"));
    EXPECT_EQ(templates->itemText(templates->count() - 1), QStringLiteral("Edit..."));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Hi there"));
    QTextCursor c = text->textCursor();
    // Caret after "Hi", in the middle of the text, so an insertion at either end would be noticed.
    c.setPosition(2);
    text->setTextCursor(c);

    WheelOver(templates, -120);
    WheelOver(templates, 120);
    templates->setFocus();
    // On this closed list the key opens it and does not step to the next entry, so the current
    // index has to stay 0.
    QTest::keyClick(templates, Qt::Key_Down);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Hi there")) << "nothing confirmed yet";
    EXPECT_EQ(templates->currentIndex(), 0);
    ASSERT_TRUE(templates->view()->isVisible()) << "an arrow key opens the list";
    QTest::keyClick(templates->view(), Qt::Key_Escape);
    BackTo(d.get());
    EXPECT_FALSE(templates->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text) << "a cancelled list gives the focus back";
    // Typed without setting the focus or the caret: "ey" at position 2 gives "Hiey there" and
    // leaves the caret at 4, where the template goes next.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ey"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Hiey there"));

    const QString chosen = templates->itemText(1);
    templates->showPopup();
    // The list opens on row 0, the caption, so one step down reaches row 1 and Return confirms it.
    QTest::keyClick(templates->view(), Qt::Key_Down);
    QTest::keyClick(templates->view(), Qt::Key_Return);
    BackTo(d.get());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Hiey") + chosen + QStringLiteral(" there"));
    EXPECT_EQ(text->textCursor().position(), 4 + chosen.size());
    // Back on the caption after each pick, so the list keeps no choice and the same template can
    // be picked again.
    EXPECT_EQ(templates->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), text);

    int edits = 0;
    // Replaces the editor with a counter, so picking "Edit..." opens no further window and the
    // test can see that it was called exactly once.
    d->SetTemplateEditor([&edits](QWidget*) { ++edits; });
    PickInOpenList(templates, templates->count() - 1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(templates->currentIndex(), 0);
}

TEST_F(ComposeDialog, ReplyShowsTheLastMessageAndHistoryReplacesTheTo) {
    // Of these three, "Bob" begins "Bob<0812>", which is already listed, so only the first and the
    // third reach the drop-down list.
    Settings().SetHistory(0, QStringLiteral("Bob<0812>"));
    Settings().SetHistory(1, QStringLiteral("Bob"));
    Settings().SetHistory(2, QStringLiteral("0899"));
    SeedStore({UiSms(Folder::Inbox(), "Ann", "where are you")});
    Start();
    const CSMS source = InFolder(Folder::Inbox()).at(0);
    auto d = Open(QStringLiteral("Reply"), &source);
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    EXPECT_EQ(to->text(), QStringLiteral("Ann<6281234567890>"));
    auto* last = In<QPlainTextEdit>(d.get(), "m_edtLastSms");
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->toPlainText(), QStringLiteral("where are you"));
    auto* history = In<QComboBox>(d.get(), "m_cmbHistory");
    ASSERT_EQ(history->count(), 2) << "an entry that begins a listed one is left out";
    WheelOver(history, -120);
    history->setFocus();
    QTest::keyClick(history, Qt::Key_Down);
    // The arrow key opened the list; Escape leaves it without a choice, and the To box must still
    // hold the sender.
    QTest::keyClick(history->view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(to->text(), QStringLiteral("Ann<6281234567890>")) << "the wheel chooses nothing";
    // Picking a row replaces the whole To text, the sender included; it is not added to it.
    PickInOpenList(history, 1);
    EXPECT_EQ(to->text(), history->itemText(1));

    QString picked = QStringLiteral("  Cy<0813>  ");
    bool ok = false;
    // Captures by reference, so changing ok below turns the same picker from cancelled to
    // accepted. The result is filled in both cases, and only the return value may decide whether
    // it is used.
    d->SetContactPicker([&](QWidget*, QString& result) {
        result = picked;
        return ok;
    });
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    EXPECT_EQ(to->text(), history->itemText(1)) << "a cancelled picker leaves the To box";
    ok = true;
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    // The blanks around the picked text are gone.
    EXPECT_EQ(to->text(), QStringLiteral("Cy<0813>"));
}

// The dialog takes the list font and the theme background; the two boxes typed in keep the
// desktop's colours, the read-only box of the replied text takes the theme's.
TEST_F(ComposeDialog, UsesTheListFontAndTheThemeBackground) {
    Settings().SetFontSize(17);
    Settings().SetBgColor(0x00123456);
    SeedStore({UiSms(Folder::Inbox(), "Ann", "where are you")});
    Start();
    const CSMS source = InFolder(Folder::Inbox()).at(0);
    auto d = Open(QStringLiteral("Reply"), &source);
    // The setting keeps red in its lowest byte: 0x00123456 is red 0x56, green 0x34, blue 0x12.
    const QColor theme(0x56, 0x34, 0x12);
    for (const char* name : {"m_edtTo", "m_edtMessage", "m_edtLastSms", "m_strCounter"}) {
        EXPECT_EQ(In<QWidget>(d.get(), name)->font().pointSize(), 17) << name;
    }
    EXPECT_EQ(d->palette().color(QPalette::Window), theme);
    EXPECT_EQ(In<QCheckBox>(d.get(), "m_chkFlash")->palette().color(QPalette::Window), theme);
    EXPECT_EQ(In<QPlainTextEdit>(d.get(), "m_edtLastSms")->palette().color(QPalette::Base), theme);
    for (const char* name : {"m_edtTo", "m_edtMessage"}) {
        // The counterpart of the checks above: a theme palette that spread from the dialog down to
        // the boxes typed in would show here, in the base or in the window colour.
        EXPECT_NE(In<QWidget>(d.get(), name)->palette().color(QPalette::Base), theme) << name;
        EXPECT_NE(In<QWidget>(d.get(), name)->palette().color(QPalette::Window), theme) << name;
    }
}

// Send from the dialog on a virtual phone: once, however often it is clicked or closed
// meanwhile, and the message lands in Sent.
TEST_F(ComposeDialog, SendGoesOnceAndLandsInSent) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto d = Open(QStringLiteral("Baru"));
    QTest::keyClicks(In<QLineEdit>(d.get(), "m_edtTo"), QStringLiteral("Ann<+62811>"));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("hello"));
    auto* send = In<QToolButton>(d.get(), "m_btnSend");
    QTest::mouseClick(send, Qt::LeftButton);
    // Already true when the click returns, and the dialog stays usable while the send runs, so the
    // closing attempts below really fall inside it.
    EXPECT_TRUE(d->IsSending());
    EXPECT_FALSE(In<QCheckBox>(d.get(), "m_chkFlash")->isVisible());
    // Emitted directly because a disabled or hidden button would swallow a mouse click; the
    // handler itself has to refuse a second send.
    Q_EMIT send->clicked();
    const int asked = boxes.boxes.size();
    d->close();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(boxes.boxes.size(), asked) << "no question while sending";
    // The earlier close and Escape did not end the dialog; it closes by itself once the message is
    // sent.
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(d->result(), CDlgComposeSms::SentNow);
    EXPECT_EQ(phone.SentPdus().size(), 1);
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_strText, QStringLiteral("hello"));
    EXPECT_EQ(sent[0].m_strToNumber, QStringLiteral("+62811"));
    EXPECT_TRUE(InFolder(Folder::Outbox()).empty());
    EXPECT_FALSE(Find<QProgressBar>(QStringLiteral("progressOperation"))->isVisible())
        << "the send's progress stays on the main window";
}

// The phone refuses the second recipient: the dialog stays with what the routine kept in the
// Outbox, and a second Send serves that recipient from it, leaving no copy behind.
TEST_F(ComposeDialog, AfterAPartialSendItGoesOnWithTheKeptRecord) {
    // Empty state lists give a phone without messages of its own; the options make it refuse the
    // second submission, here the one to Bob.
    VirtualPhone phone(VirtualPhone::State({}, {}),
                       {QStringLiteral("--refuse-send"), QStringLiteral("2")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto d = Open(QStringLiteral("Baru"));
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    QTest::keyClicks(to, QStringLiteral("Ann<0811>;Bob<0812>"));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("party"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    // Waits for the end of sending and not for the dialog to close, as after a refusal it stays
    // open.
    ASSERT_TRUE(WaitFor([&] { return !d->IsSending(); }));
    EXPECT_TRUE(d->isVisible());
    // The recipient already served is taken out of the To box, so a second click cannot send to
    // Ann again.
    EXPECT_EQ(to->text(), QStringLiteral("Bob<0812>"));
    ASSERT_EQ(InFolder(Folder::Outbox()).size(), 1u);
    EXPECT_EQ(InFolder(Folder::Sent()).size(), 1u);

    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(d->result(), CDlgComposeSms::SentNow);
    // The kept record was used up by the second send; left in the Outbox, it could go to Bob once
    // more.
    EXPECT_TRUE(InFolder(Folder::Outbox()).empty());
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), 2u);
    QStringList numbers{sent[0].m_strToNumber, sent[1].m_strToNumber};
    // Sorted so that the check does not depend on the order of the records in Sent.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"0811", "0812"}));
    EXPECT_EQ(phone.SentPdus().size(), 2) << "Ann got it once";
}

// The type of address of an SMS-SUBMIT PDU and its digits.
std::pair<int, QString> Address(const QString& pduHex) {
    // Example with no service centre: 00 01 00 04 81 80 11 puts the digit count at index 3, the
    // type 0x81 at 4 and the digits from 5 on.
    const QByteArray b = QByteArray::fromHex(pduHex.toLatin1());
    const int at = 1 + quint8(b.at(0)) + 2; // past the service centre, first octet and TP-MR
    // Counts digits, not octets, so an odd number has half an octet to spare.
    const int digits = quint8(b.at(at));
    QString number;
    for (int i = 0; i < (digits + 1) / 2; ++i) {
        const quint8 octet = quint8(b.at(at + 2 + i));
        // Digits are stored in swapped pairs, the low half first: 80 11 reads "0811". Five digits
        // take three octets, and the filler half of the last one is cut off by left(digits) at the
        // end.
        number += QChar('0' + (octet & 0x0F));
        number += QChar('0' + (octet >> 4));
    }
    return {quint8(b.at(at + 1)), number.left(digits)};
}

// With the keyboard alone: Tab and Return go from the To box to the message box (nothing typed
// is lost, nothing is asked), Ctrl+Return sends. A "+" makes a number international whatever
// the digits; a number without one goes by the digits, and the "+" is kept in Sent and the
// history.
TEST_F(ComposeDialog, KeyboardSendsAndAPlusMakesANumberInternational) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto d = Open(QStringLiteral("Baru"));
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    EXPECT_EQ(In<QToolButton>(d.get(), "m_btnSend")->text(), QStringLiteral("Send"));
    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("Ann<+0811>"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hi"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), to);
    // Coming back with the Tab key selects the whole line, so without this the next typing would
    // replace the first recipient.
    QTest::keyClick(to, Qt::Key_End);
    QTest::keyClicks(to, QStringLiteral(";0811;62812"));
    const int asked = boxes.boxes.size();
    // Return must neither close the dialog nor ask about Drafts; it only moves on to the message
    // box, where the caret still stands after "hi".
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(boxes.boxes.size(), asked) << "Return in the To box asked about Drafts";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" there"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("hi there"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(d->result(), CDlgComposeSms::SentNow);

    const QStringList pdus = phone.SentPdus();
    ASSERT_EQ(pdus.size(), 3);
    // 0x91 marks an international number and 0x81 one of unknown type. The same digits "0811" go
    // out with either, depending on the "+" alone, while "62812" becomes international by its
    // digits.
    EXPECT_EQ(Address(pdus[0]), std::make_pair(0x91, QStringLiteral("0811")));
    EXPECT_EQ(Address(pdus[1]), std::make_pair(0x81, QStringLiteral("0811")));
    EXPECT_EQ(Address(pdus[2]), std::make_pair(0x91, QStringLiteral("62812")));
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    // Three recipients served in one send share a single record, their numbers joined by
    // semicolons.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_strToNumber, QStringLiteral("+0811;0811;62812"));
    EXPECT_EQ(Settings().GetHistory(0), QStringLiteral("Ann<+0811>;0811;62812"));
}

// A reply to an international sender that no contact names goes back with its "+".
TEST_F(ComposeDialog, ReplyToAnInternationalSenderKeepsItsPlus) {
    // The sender's "+" is in the name only, while the number is stored without it, as with a
    // sender that no contact names.
    CSMS in = UiSms(Folder::Inbox(), "+62811", "where are you");
    in.m_strFromNumber = QStringLiteral("62811");
    SeedStore({in});
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    const CSMS source = InFolder(Folder::Inbox()).at(0);
    auto d = Open(QStringLiteral("Reply"), &source);
    // Name and number with the same digits show as the bare number, not as "+62811<62811>".
    EXPECT_EQ(In<QLineEdit>(d.get(), "m_edtTo")->text(), QStringLiteral("+62811"));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("here"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    ASSERT_EQ(phone.SentPdus().size(), 1);
    EXPECT_EQ(Address(phone.SentPdus()[0]), std::make_pair(0x91, QStringLiteral("62811")));
    EXPECT_EQ(InFolder(Folder::Sent()).at(0).m_strToNumber, QStringLiteral("+62811"));
}

// A phone that never answers: Stop ends the send at its next wait, long before the link's own
// time-out; what would change the read-only boxes rests meanwhile.
TEST_F(ComposeDialog, StopEndsASendToASilentPhone) {
    // With 0 the phone falls silent from the start, so the send hangs on its first unanswered
    // wait.
    VirtualPhone phone(VirtualPhone::State({}, {}),
                       {QStringLiteral("--silent-after"), QStringLiteral("0")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto d = Open(QStringLiteral("Baru"));
    QTest::keyClicks(In<QLineEdit>(d.get(), "m_edtTo"), QStringLiteral("0811"));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("anyone?"));
    auto* stop = In<QPushButton>(d.get(), "m_btnStop");
    ASSERT_NE(stop, nullptr);
    // Hidden until a send runs, shown during it and hidden again afterwards; the checks below
    // follow all three stages.
    EXPECT_FALSE(stop->isVisible());
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    ASSERT_TRUE(d->IsSending());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_FALSE(In<QToolButton>(d.get(), "m_btnSmiley")->isEnabled());
    EXPECT_FALSE(In<QComboBox>(d.get(), "m_cmbTemplate")->isEnabled());
    // Gives the send time to get into its wait for the phone, so that Stop has something to break
    // off.
    QTest::qWait(300);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    // The wait is far longer than the 5 seconds allowed below, so a slow Stop is reported with its
    // time and not as a send that never ended.
    ASSERT_TRUE(WaitFor([&] { return !d->IsSending(); }, 60000));
    EXPECT_LT(t.elapsed(), 5000) << "Stop did not end the wait";
    EXPECT_TRUE(d->isVisible()) << "the dialog stays with the message";
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(In<QToolButton>(d.get(), "m_btnSmiley")->isEnabled());
    EXPECT_TRUE(phone.SentPdus().isEmpty());
    EXPECT_TRUE(InFolder(Folder::Sent()).empty());
}

// A picked address book goes into the To box whole (6,486 rows, far past a line edit's usual
// 32,767 characters), Select All's rows and all; past the box's limit the picker's text is
// refused with a box and a paste with a word, never cut.
TEST_F(ComposeDialog, ToBoxTakesAWholeAddressBookAndRefusesPastItsLimit) {
    QString vcf;
    for (int i = 0; i < 5000; ++i) {
        // Both %1 marks take the same four-digit number: card 7 is "Zaki Putra 0007" with
        // 08480007.
        vcf += QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Zaki Putra %1\nTEL;TYPE=CELL:0848%1\n")
                   .arg(i, 4, 10, QLatin1Char('0'));
        // A second number on cards 0, 3, 6 up to 4998 makes 1667 more, so the list has 5000 + 1667
        // = 6667 rows.
        if (i % 3 == 0) {
            vcf += QStringLiteral("TEL;TYPE=HOME:0218%1\n").arg(i, 4, 10, QLatin1Char('0'));
        }
        vcf += QStringLiteral("END:VCARD\n");
    }
    // Written and closed before the window starts, so the phone book is complete on disk when it
    // is read.
    QFile f(profile.Paths().File(QStringLiteral("contacts.vcf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(vcf.toUtf8());
    f.close();
    Start();
    auto d = Open(QStringLiteral("Baru"));
    int rows = 0;
    // Stands in for the user: it runs the real contact dialog without a modal loop, ticks
    // everything, accepts and hands over its result.
    d->SetContactPicker([&](QWidget* owner, QString& result) {
        CDlgContact picker(Session(), owner);
        picker.show();
        picker.findChild<QCheckBox*>("m_chkSelectAll")->setChecked(true);
        // Refills in between keep what Select All ticked.
        picker.findChild<QLineEdit*>("m_edtFind")->setText(QStringLiteral("zaki putra 4"));
        // With the filter empty again the list shows all rows, so the count taken next covers
        // those that the search had hidden.
        picker.findChild<QLineEdit*>("m_edtFind")->clear();
        rows = int(picker.List()->Shown().size());
        boxes.QueueAnswers({MsgAnswer::Yes}); // more than 100
        picker.accept();
        result = picker.Result();
        return true;
    });
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    EXPECT_EQ(rows, 6667);
    const QStringList entries = to->text().split(QLatin1Char(';'));
    ASSERT_EQ(entries.size(), rows) << to->text().size() << " characters kept";
    // Card 4999 is not a multiple of 3 and has one number, so it is the last row and shows that
    // the end of the text was not cut.
    EXPECT_EQ(entries.last(), QStringLiteral("Zaki Putra 4999<08484999>"));
    // An entry such as the last one takes 25 characters; 6667 of these with 6666 semicolons come
    // to about 173,000.
    EXPECT_GT(to->text().size(), 32767);

    const QString kept = to->text();
    const int asked = boxes.boxes.size();
    d->SetContactPicker([](QWidget*, QString& result) {
        // Already one character too long by itself, because a picked text replaces the To box and
        // is not added to it.
        result = QString(CDlgComposeSms::kMaxToText + 1, QLatin1Char('1'));
        return true;
    });
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), asked + 1);
    EXPECT_TRUE(boxes.boxes.last().text.contains(QStringLiteral("do not fit")))
        << boxes.boxes.last().text.toStdString();
    EXPECT_EQ(to->text(), kept);

    to->setFocus();
    QTest::keyClick(to, Qt::Key_End);
    // Added to the text already in the box, this comes to exactly one character past the limit,
    // the smallest paste that must be refused.
    QApplication::clipboard()->setText(
        QString(CDlgComposeSms::kMaxToText - kept.size() + 1, QLatin1Char('2')));
    to->paste();
    EXPECT_EQ(to->text(), kept) << "a paste past the limit went in cut";
    EXPECT_TRUE(In<QLabel>(d.get(), "m_lblStatus")->text().contains(QStringLiteral("at most")));
    // A paste that fits is still taken after the refusal, at the end of the unchanged text.
    QApplication::clipboard()->setText(QStringLiteral(";0899"));
    to->paste();
    EXPECT_EQ(to->text(), kept + QStringLiteral(";0899"));
}

} // namespace
