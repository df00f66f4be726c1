// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "compose/CDlgComposeSms.h"
#include "contacts/CDialerContactList.h"
#include "extras/CDlgDialer.h"
#include "extras/DialerContactPanel.h"
#include "settings/CColourPicker.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

// The main window, the settings sheet, the compose dialog and the dialer used with the keyboard
// alone: every step is a key pressed on whatever has the focus.
namespace {

class KeyboardWalk : public UiTest {
protected:
    // The program with its own dialogs (not the recorded ones), on this phone.
    void StartWithOwnDialogs(const QString& device) {
        Settings().SetIsShowSplash(0);
        app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), device, &boxes, nullptr);
        ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running)
            << boxes.BoxTexts().join("; ").toStdString();
        Frame()->resize(900, 640);
        Activate(Frame());
    }
    static void Activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    }
    static QString Focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(nothing)");
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "nothing has the focus";
        QTest::keyClick(w, key, modifiers);
        QApplication::processEvents(); // as between two keys of a hand
    }
    static void Type(const QString& text) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "nothing has the focus";
        QTest::keyClicks(w, text);
    }
    // Tab (Shift+Tab when back) until the named control has the focus.
    static bool TabTo(const QString& name, bool back = false) {
        for (int i = 0; i < 60 && Focused() != name; ++i) {
            QWidget* w = QApplication::focusWidget();
            if (!w) {
                return false;
            }
            QTest::keyClick(w, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
        }
        return Focused() == name;
    }
    // A modal dialog's exec() holds the key press that opened it: its steps run from the event
    // loop once it is up. A dialog still open after the steps' time is closed.
    static void WhenModal(const std::function<void(QWidget*)>& steps) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isActiveWindow()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            QPointer<QWidget> guard(modal);
            QTimer::singleShot(30000, modal, [guard] {
                if (guard) {
                    ADD_FAILURE() << "the dialog stayed open";
                    guard->close();
                }
            });
            steps(modal);
        });
        poll->start();
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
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
};

// Receive, switch folders by tab and by key, move in the list, reply and send to the phone; a
// new message left at once by Escape stores nothing.
TEST_F(KeyboardWalk, MainWindow) {
    std::unique_ptr<VirtualPhone> phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    StartWithOwnDialogs(phone->Device());
    Press(Qt::Key_F5);
    ASSERT_TRUE(WaitIdle());
    ASSERT_GE(InFolder(Folder::Inbox()).size(), 2u) << boxes.BoxTexts().join("; ").toStdString();
    const size_t sentBefore = InFolder(Folder::Sent()).size();

    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(View()->CurrentFolder(), Folder::Outbox());
    ASSERT_TRUE(TabTo(QStringLiteral("m_chkOutbox")));
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), QStringLiteral("m_chkSent"));
    Press(Qt::Key_Space);
    EXPECT_EQ(View()->CurrentFolder(), Folder::Sent());
    Press(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(View()->CurrentFolder(), Folder::Inbox());
    ASSERT_EQ(Focused(), QStringLiteral("m_lstSms"));
    Press(Qt::Key_Down);
    EXPECT_EQ(List()->SelectedRow(), 1);
    const QString number = View()->Model()->Item(1).m_strFromNumber;
    EXPECT_TRUE(PreviewShown().contains(View()->Model()->Item(1).m_strText.left(10)));

    WhenModal([](QWidget* compose) {
        EXPECT_EQ(compose->objectName(), QStringLiteral("CDlgComposeSms"));
        EXPECT_EQ(Focused(), QStringLiteral("m_edtMessage"));
        Type(QStringLiteral("on my way"));
        ASSERT_TRUE(TabTo(QStringLiteral("m_btnSend"), true));
        Press(Qt::Key_Space); // the dialog closes when the send has ended
    });
    Press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(phone->SentPdus().size(), 1);
    const std::vector<CSMS> sent = InFolder(Folder::Sent());
    ASSERT_EQ(sent.size(), sentBefore + 1) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_TRUE(sent.back().m_strText.contains(QStringLiteral("on my way")));
    EXPECT_EQ(sent.back().m_strToNumber, QString(number).remove(QLatin1Char('+')));

    // Offscreen no window manager gives the window back its focus when a dialog closes.
    Activate(Frame());
    const size_t before = Session().Store().Records().size();
    WhenModal([](QWidget*) { Press(Qt::Key_Escape); });
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Session().Store().Records().size(), before);
}

// Two pages changed from the keyboard (a check on General, a colour from the popup on Theme),
// then the sheet closed by Escape: both values are kept.
TEST_F(KeyboardWalk, SettingsSheet) {
    StartWithOwnDialogs(QStringLiteral("demo:"));
    WhenModal([](QWidget* sheet) {
        EXPECT_EQ(sheet->objectName(), QStringLiteral("CSettingsSheet"));
        ASSERT_TRUE(TabTo(QStringLiteral("qt_tabwidget_tabbar")));
        Press(Qt::Key_Right); // General
        ASSERT_TRUE(TabTo(QStringLiteral("chkShowSplash")));
        Press(Qt::Key_Space);
        ASSERT_TRUE(TabTo(QStringLiteral("qt_tabwidget_tabbar")));
        for (int i = 0; i < 3; ++i) {
            Press(Qt::Key_Right); // Font, Scheduler, Theme
        }
        ASSERT_TRUE(TabTo(QStringLiteral("btnColor")));
        Press(Qt::Key_Space);
        EXPECT_EQ(Focused(), QStringLiteral("cell2")) << "the popup opens on the colour set";
        Press(Qt::Key_Down);
        Press(Qt::Key_Right);
        EXPECT_EQ(Focused(), QStringLiteral("cell11"));
        Press(Qt::Key_Return);
        EXPECT_EQ(Focused(), QStringLiteral("btnColor"));
        Press(Qt::Key_Escape);
    });
    Settings().SetBgColor(CColourPicker::CellColour(2));
    Press(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Settings().GetIsShowSplash(), 1);
    EXPECT_EQ(Settings().GetBgColor(), CColourPicker::CellColour(11));
}

// A new message: recipient and text typed, a smiley put in from its panel (which Escape closes
// without closing the dialog), Send reached by Tab and pressed.
TEST_F(KeyboardWalk, ComposeDialog) {
    VirtualPhone phone;
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    CDlgComposeSms d(Session(), QStringLiteral("Baru"), nullptr, false, false, false, Frame());
    d.show();
    Activate(&d);
    ASSERT_EQ(Focused(), QStringLiteral("m_edtTo"));
    Type(QStringLiteral("Ann<0811>"));
    ASSERT_TRUE(TabTo(QStringLiteral("m_edtMessage")));
    Type(QStringLiteral("hello "));
    ASSERT_TRUE(TabTo(QStringLiteral("m_btnSmiley")));
    Press(Qt::Key_Space);
    EXPECT_EQ(Focused(), QStringLiteral("btnSmiley0"));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Focused(), QStringLiteral("m_edtMessage"));
    ASSERT_TRUE(TabTo(QStringLiteral("m_btnSmiley"), true));
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space); // the second smiley
    EXPECT_EQ(Focused(), QStringLiteral("m_edtMessage"));
    ASSERT_TRUE(TabTo(QStringLiteral("m_btnSend")));
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return !d.isVisible(); }));
    EXPECT_EQ(d.result(), CDlgComposeSms::SentNow);
    EXPECT_EQ(phone.SentPdus().size(), 1);
    ASSERT_EQ(InFolder(Folder::Sent()).size(), 1u);
    EXPECT_EQ(InFolder(Folder::Sent())[0].m_strText, QStringLiteral("hello :-)"));
}

// A number typed, then replaced by a contact chosen from the list, then dialled.
TEST_F(KeyboardWalk, Dialer) {
    QFile book(profile.Paths().File(QStringLiteral("contacts.vcf")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nTEL;TYPE=CELL:+628111\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Budi\r\nTEL;TYPE=CELL:0812999\r\nEND:VCARD\r\n");
    book.close();
    std::unique_ptr<VirtualPhone> phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    Start(phone->Device());
    CDlgDialer d(Session(), QString(), false, Frame());
    d.SetTonePlayer([](const QString&) {});
    d.show();
    Activate(&d);
    ASSERT_EQ(Focused(), QStringLiteral("dialerPad"));
    Type(QStringLiteral("0811"));
    EXPECT_EQ(d.Number(), QStringLiteral("0811"));
    Press(Qt::Key_L, Qt::ControlModifier);
    CDialerContactList* list = d.ContactPanel()->List();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(Focused(), QStringLiteral("m_lstDialerContact"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(d.Number(), QStringLiteral("0812999"));
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(Focused(), QStringLiteral("dialerPad"));
    QSignalSpy finished(&d, &CDlgDialer::dialFinished);
    Press(Qt::Key_Return);
    ASSERT_TRUE(finished.wait(30000)) << "no dial";
    EXPECT_EQ(phone->Calls(), QStringList{QStringLiteral("0812999")});
}

} // namespace
