#include "UiFixture.h"
#include "VirtualPhone.h"
#include "compose/CDlgComposeSms.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kSaveQuestion = QStringLiteral("Save Sms to 'Drafts' folder ?");

class ComposeDialog : public UiTest {
protected:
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
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::vector<CSMS> InFolder(const QString& folder) const {
        std::vector<CSMS> out;
        for (const CSMS& r : Session().Store().Records()) {
            if (r.IsInFolder(folder)) {
                out.push_back(r);
            }
        }
        return out;
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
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
    second.m_bFlash = 1;
    auto d = Open(QStringLiteral("RubahDraft"), &second);
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("second draft"));
    EXPECT_TRUE(In<QCheckBox>(d.get(), "m_chkFlash")->isChecked()) << "Modify keeps Flash SMS";
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("edited"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnDrafts"), Qt::LeftButton);
    EXPECT_EQ(d->result(), CDlgComposeSms::SavedToDrafts);

    drafts = InFolder(Folder::Drafts());
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0].m_strText, QStringLiteral("first draft"));
    EXPECT_EQ(drafts[1].m_strText, QStringLiteral("edited"));
    EXPECT_EQ(drafts[1].m_bFlash, 1);
    EXPECT_EQ(drafts[1].m_strToNumber, QStringLiteral("6281999"));
}

// A draft removed while it was being edited is kept as a new record, not dropped.
TEST_F(ComposeDialog, ModifyOfARemovedRecordStoresItAsNew) {
    SeedStore({UiSms(Folder::Outbox(), "", "queued", "20", "10", 1)});
    Start();
    CSMS queued = InFolder(Folder::Outbox()).at(0);
    auto d = Open(QStringLiteral("RubahDraft"), &queued);
    ASSERT_TRUE(Session().Store().RemoveRecord(queued.m_nId));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral(" later"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnOutbox"), Qt::LeftButton);
    EXPECT_EQ(d->result(), CDlgComposeSms::SavedToOutbox);
    const std::vector<CSMS> outbox = InFolder(Folder::Outbox());
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].m_strText, QStringLiteral(" laterqueued"));
}

// OK, Escape and the close button all ask before the typed text goes.
TEST_F(ComposeDialog, OkEscapeAndCloseAskToSaveToDrafts) {
    Start();
    {
        auto d = Open(QStringLiteral("Baru"));
        QTest::keyClicks(In<QLineEdit>(d.get(), "m_edtTo"), QStringLiteral("0811"));
        boxes.QueueAnswers({MsgAnswer::Cancel});
        QTest::keyClick(d.get(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "Cancel keeps the dialog open";
        EXPECT_TRUE(boxes.SawBox(kSaveQuestion, QStringLiteral("Confirmation")));
        boxes.QueueAnswers({MsgAnswer::Yes});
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
        EXPECT_EQ(InFolder(Folder::Drafts()).size(), 1u) << "No saves nothing";
    }
    {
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
    QApplication::clipboard()->clear();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnCopy"), Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "no box had the focus yet";

    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("Ann<0811>"));
    to->selectAll();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnCut"), Qt::LeftButton);
    EXPECT_EQ(d->FocusBox(), QStringLiteral("tujuan"));
    EXPECT_TRUE(to->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ann<0811>"));

    text->setFocus();
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnPaste"), Qt::LeftButton);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Ann<0811>"));
    EXPECT_TRUE(to->text().isEmpty());
}

TEST_F(ComposeDialog, SmileysAndTemplatesGoWhereTheCaretWas) {
    Start();
    auto d = Open(QStringLiteral("Baru"));
    auto* text = In<QPlainTextEdit>(d.get(), "m_edtMessage");
    auto* panel = In<QFrame>(d.get(), "m_pnlSmiley");
    auto* counter = In<QLabel>(d.get(), "m_strCounter");
    EXPECT_EQ(counter->text(), QStringLiteral("0/1 SMS"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSmiley"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(In<QToolButton>(d.get(), "btnSmiley1"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible()) << "a smiley closes the panel";
    EXPECT_EQ(text->toPlainText(), QStringLiteral(":-)"));
    QTest::keyClicks(text, QStringLiteral(" ok"));
    EXPECT_EQ(counter->text(), QStringLiteral("6/1 SMS"));

    auto* templates = In<QComboBox>(d.get(), "m_cmbTemplate");
    ASSERT_GT(templates->count(), 3);
    EXPECT_EQ(templates->itemText(0), QStringLiteral("Text"));
    EXPECT_EQ(templates->itemText(templates->count() - 1), QStringLiteral("Edit..."));
    const QString chosen = templates->itemText(1);
    QTextCursor c = text->textCursor();
    c.setPosition(3);
    text->setTextCursor(c);
    templates->setFocus(); // the message box saves its caret as it loses the focus
    Q_EMIT templates->activated(1);
    EXPECT_EQ(text->toPlainText(), QStringLiteral(":-)") + chosen + QStringLiteral(" ok"));
    EXPECT_EQ(templates->currentIndex(), 0);
    EXPECT_EQ(text->textCursor().position(), 3 + chosen.size());

    int edits = 0;
    d->SetTemplateEditor([&edits](QWidget*) { ++edits; });
    Q_EMIT templates->activated(templates->count() - 1);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(templates->currentIndex(), 0);
}

TEST_F(ComposeDialog, ReplyShowsTheLastMessageAndHistoryReplacesTheTo) {
    Settings().SetHistory(0, QStringLiteral("Bob<0812>"));
    Settings().SetHistory(1, QStringLiteral("Bob"));
    Settings().SetHistory(2, QStringLiteral("0899"));
    SeedStore({UiSms(Folder::Inbox(), "Ann", "where are you")});
    Start();
    const CSMS source = InFolder(Folder::Inbox()).at(0);
    auto d = Open(QStringLiteral("Reply"), &source);
    EXPECT_EQ(In<QLineEdit>(d.get(), "m_edtTo")->text(), QStringLiteral("Ann<6281234567890>"));
    auto* last = In<QPlainTextEdit>(d.get(), "m_edtLastSms");
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->toPlainText(), QStringLiteral("where are you"));
    auto* history = In<QComboBox>(d.get(), "m_cmbHistory");
    ASSERT_EQ(history->count(), 2) << "an entry that begins a listed one is left out";
    Q_EMIT history->activated(1);
    EXPECT_EQ(In<QLineEdit>(d.get(), "m_edtTo")->text(), history->itemText(1));

    QString picked = QStringLiteral("  Cy<0813>  ");
    bool ok = false;
    d->SetContactPicker([&](QWidget*, QString& result) {
        result = picked;
        return ok;
    });
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    EXPECT_EQ(In<QLineEdit>(d.get(), "m_edtTo")->text(), history->itemText(1))
        << "a cancelled picker leaves the To box";
    ok = true;
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnContact"), Qt::LeftButton);
    EXPECT_EQ(In<QLineEdit>(d.get(), "m_edtTo")->text(), QStringLiteral("Cy<0813>"));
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
    EXPECT_TRUE(d->IsSending());
    EXPECT_FALSE(In<QCheckBox>(d.get(), "m_chkFlash")->isVisible());
    Q_EMIT send->clicked();
    const int asked = boxes.boxes.size();
    d->close();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(boxes.boxes.size(), asked) << "no question while sending";
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(d->result(), CDlgComposeSms::SentNow);
    EXPECT_EQ(phone.SentPdus().size(), 1);
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_strText, QStringLiteral("hello"));
    EXPECT_EQ(sent[0].m_strToNumber, QStringLiteral("62811"));
    EXPECT_TRUE(InFolder(Folder::Outbox()).empty());
}

// The phone refuses the second recipient: the dialog stays with what the routine kept in the
// Outbox, and a second Send serves that recipient from it, leaving no copy behind.
TEST_F(ComposeDialog, AfterAPartialSendItGoesOnWithTheKeptRecord) {
    VirtualPhone phone(VirtualPhone::State({}, {}),
                       {QStringLiteral("--refuse-send"), QStringLiteral("2")});
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    auto d = Open(QStringLiteral("Baru"));
    auto* to = In<QLineEdit>(d.get(), "m_edtTo");
    QTest::keyClicks(to, QStringLiteral("Ann<0811>;Bob<0812>"));
    QTest::keyClicks(In<QPlainTextEdit>(d.get(), "m_edtMessage"), QStringLiteral("party"));
    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !d->IsSending(); }));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(to->text(), QStringLiteral("Bob<0812>"));
    ASSERT_EQ(InFolder(Folder::Outbox()).size(), 1u);
    EXPECT_EQ(InFolder(Folder::Sent()).size(), 1u);

    QTest::mouseClick(In<QToolButton>(d.get(), "m_btnSend"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !d->isVisible(); }));
    EXPECT_EQ(d->result(), CDlgComposeSms::SentNow);
    EXPECT_TRUE(InFolder(Folder::Outbox()).empty());
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), 2u);
    QStringList numbers{sent[0].m_strToNumber, sent[1].m_strToNumber};
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"0811", "0812"}));
    EXPECT_EQ(phone.SentPdus().size(), 2) << "Ann got it once";
}

} // namespace
