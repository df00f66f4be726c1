// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "desktop/SingleInstance.h"
#include "services/Clock.h"
#include "settings/CDlgLogin.h"
#include "settings/PasswordDigest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Drives the login dialog by its keypad, edit and buttons, and then a whole program start that has
// to get past it. LoginTest gives the dialog a temporary profile, a recorder for message boxes and
// a clock moved by hand, so waits of up to 30 s pass without real time. The password goes into the
// profile's settings as a digest, the dialog checks what is typed against it, and the test reads
// the dialog's result and the recorded boxes. LoginStartTest instead lets the start run into the
// modal dialog and answers it from a timer, which has to be queued before the start is called.
class LoginTest : public ::testing::Test {
protected:
    // The dialog exists before the test body stores a password, so a login that works afterwards
    // shows that the stored value is not fixed when the dialog is built.
    void SetUp() override { dialog = MakeDialog(false); }
    // Shows the dialog without running it modally: control comes straight back to the test, which
    // clicks and then reads result() itself.
    std::unique_ptr<CDlgLogin> MakeDialog(bool mask) {
        auto d = std::make_unique<CDlgLogin>(profile.Paths(), ui, clock, mask);
        d->show();
        return d;
    }
    // Finds the key by its object name. The ASSERT leaves only Press on a missing key, not the
    // calling test, and keeps the click from getting a null widget.
    void Press(const QString& name) {
        auto* key = dialog->findChild<QPushButton*>(name);
        ASSERT_NE(key, nullptr) << name.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    // Goes through the keypad, one button for each character: '7' presses btnKey7, while '*' has
    // the spelled-out name btnKeyStar.
    void Type(const QString& digits) {
        for (QChar c : digits) {
            Press(c == QLatin1Char('*') ? QStringLiteral("btnKeyStar")
                                        : QStringLiteral("btnKey") + c);
        }
    }
    QString Typed() const { return dialog->PasswordEdit()->text(); }
    // Stores the digest, not the text, because that is what the dialog compares with. The CSetting
    // lives for this one call, so the dialog sees the password through the profile and not through
    // a shared object.
    void StorePassword(const QString& password) {
        CSetting(profile.Paths()).SetPassword(PasswordDigest::Make(password));
    }

    TempProfile profile;
    RecordingUserInterface ui;
    FakeClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0))};
    // Declared last and so destroyed first, while the profile, the recorder and the clock it was
    // built with still exist.
    std::unique_ptr<CDlgLogin> dialog;
};

TEST_F(LoginTest, KeypadTypesBackSpacesAndStopsAtTenCharacters) {
    Type(QStringLiteral("12*"));
    EXPECT_EQ(Typed(), QStringLiteral("12*"));
    Press(QStringLiteral("btnKeyBack"));
    EXPECT_EQ(Typed(), QStringLiteral("12"));
    Press(QStringLiteral("btnKeyBack"));
    Press(QStringLiteral("btnKeyBack"));
    Press(QStringLiteral("btnKeyBack")); // on an empty edit: nothing
    EXPECT_EQ(Typed(), QString());
    // Eleven digits are pressed: the eleventh is dropped, and the first ten stay as they are
    // instead of moving along.
    Type(QStringLiteral("12345678901"));
    EXPECT_EQ(Typed(), QStringLiteral("1234567890"));
    // This key goes to the edit itself and not through the keypad, so the limit of ten has to hold
    // for the keyboard too.
    QTest::keyClicks(dialog->PasswordEdit(), QStringLiteral("5"));
    EXPECT_EQ(Typed(), QStringLiteral("1234567890"));
}

TEST_F(LoginTest, MaskFlagHidesTheTypedDigits) {
    EXPECT_EQ(dialog->PasswordEdit()->echoMode(), QLineEdit::Normal);
    auto masked = MakeDialog(true);
    EXPECT_EQ(masked->PasswordEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(LoginTest, RightPasswordLogsIn) {
    StorePassword(QStringLiteral("2468"));
    Type(QStringLiteral("2468"));
    Press(QStringLiteral("btnLogin"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A login that succeeds by a current digest shows no box; the old stored form further down
    // does show one.
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(LoginTest, WrongPasswordsMakeTheLoginButtonWaitLongerEachTime) {
    StorePassword(QStringLiteral("2468"));
    QPushButton* login = dialog->LoginButton();
    // The wait doubles from 1 s up to 16 s. The next doubling would give 32 s, so the sixth wait
    // is cut to 30 s, and the seventh shows that it stays there.
    const qint64 waits[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (qint64 wait : waits) {
        dialog->PasswordEdit()->setText(QStringLiteral("1111"));
        // A disabled button swallows the click, and the rest of the round would then check
        // nothing.
        ASSERT_TRUE(login->isEnabled());
        QTest::mouseClick(login, Qt::LeftButton);
        EXPECT_TRUE(
            ui.SawBox(QStringLiteral("wrong password , please try again"), QStringLiteral("Info")));
        EXPECT_FALSE(login->isEnabled()) << wait;
        // The refused text stays in the edit but is selected, so the next key typed replaces it.
        EXPECT_EQ(dialog->PasswordEdit()->selectedText(), QStringLiteral("1111"));
        // One millisecond short of the end: for a wait of 4000 the clock moves 3999 here and the
        // last 1 after the checks below.
        clock.Advance(wait - 1);
        QTest::qWait(250); // the button looks at the clock again; it must not be ready yet
        EXPECT_FALSE(login->isEnabled()) << wait;
        // Enter in the edit is no way round the wait either.
        QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        clock.Advance(1);
        // Moving the clock does not itself enable the button; it opens when it next looks at the
        // clock, so the check keeps events running until then.
        QTRY_VERIFY_WITH_TIMEOUT(login->isEnabled(), 10000);
    }
    // One box for each of the seven clicks and none for Enter pressed during a wait, so that Enter
    // is not treated as another wrong try.
    EXPECT_EQ(ui.boxes.size(), int(std::size(waits)));
    // However many failures went before, they only delay: once the last wait is over the right
    // password is still accepted.
    dialog->PasswordEdit()->setText(QStringLiteral("2468"));
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The old rule cannot tell "1299" from "1234": a login by it must not store what was typed,
// or the owner's own password would be refused from then on. Each start says it once.
TEST_F(LoginTest, HandheldFormLogsInKeepsTheStoredValueAndAsksToSetItAgain) {
    CSetting settings(profile.Paths());
    // Of the four characters only the first half, "12", is checked by this form, so "1299" matches
    // the digest of "1234" as well.
    const QString old = PasswordDigest::HandheldDigest(QStringLiteral("1234"));
    settings.SetPassword(old);
    const QString warning = QStringLiteral(
        "The password is stored in an old, weak form that checks only the first half of its "
        "characters. Set it again on the Password page of Tools > Settings to store it safely.");
    // The wrong spelling comes first on purpose: had its login stored "1299" in a new form, the
    // second round with "1234" would be refused.
    for (const char* typed : {"1299", "1234"}) { // two starts
        dialog = MakeDialog(false);
        // Emptied for each start, so that one box below means one warning per start and not a sum
        // over both.
        ui.boxes.clear();
        Type(QLatin1String(typed));
        Press(QStringLiteral("btnLogin"));
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << typed;
        EXPECT_EQ(settings.GetPassword(), old) << typed;
        ASSERT_EQ(ui.boxes.size(), 1) << typed;
        EXPECT_EQ(ui.boxes[0].text, warning);
        EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("Warning"));
    }
}

// A salted value with a weak count was matched by the whole password: it is stored anew.
TEST_F(LoginTest, WeakSaltedFormIsStoredAnewWithoutAWord) {
    CSetting settings(profile.Paths());
    // The count of 1 makes the value weak although it is salted and covers the whole password.
    settings.SetPassword(PasswordDigest::Make(QStringLiteral("2468"), "salt", 1));
    Type(QStringLiteral("2468"));
    Press(QStringLiteral("btnLogin"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Asks Check and does not compare digests, so the test depends neither on the salt nor on the
    // count used for the new value.
    EXPECT_EQ(PasswordDigest::Check(QStringLiteral("2468"), settings.GetPassword()),
              PasswordDigest::Match::Right);
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// Quitting and starting again buys no guess: the next dialog waits out what is left of the
// wait, and a right password ends the count.
TEST_F(LoginTest, WrongPasswordsStillCountInTheNextRun) {
    StorePassword(QStringLiteral("2468"));
    // The first wait of 1000 ms is let pass in full. Of the second, 2000 ms, only 500 pass, so
    // 1500 are left when the dialog is replaced.
    for (int n = 0; n < 2; ++n) {
        dialog->PasswordEdit()->setText(QStringLiteral("1111"));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->LoginButton()->isEnabled(), 10000);
        QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
        clock.Advance(n == 0 ? 1000 : 500);
    }
    dialog = MakeDialog(false); // the second wait (2 s) has 1.5 s left
    EXPECT_FALSE(dialog->LoginButton()->isEnabled());
    // The button shows whole seconds rounded up: 1500 ms left reads as 2.
    EXPECT_EQ(dialog->LoginButton()->text(), QStringLiteral("Login (2)"));
    clock.Advance(1499);
    QTest::qWait(250);
    EXPECT_FALSE(dialog->LoginButton()->isEnabled());
    clock.Advance(1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->LoginButton()->isEnabled(), 10000);
    // Third failure, but the first in this dialog: the 4 s checked below come from a count carried
    // over in the profile. A count begun anew would give 1 s.
    dialog->PasswordEdit()->setText(QStringLiteral("1111"));
    QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
    dialog = MakeDialog(false); // the third failure: 4 s
    EXPECT_EQ(dialog->LoginButton()->text(), QStringLiteral("Login (4)"));
    clock.Advance(4000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->LoginButton()->isEnabled(), 10000);
    dialog->PasswordEdit()->setText(QStringLiteral("2468"));
    QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    dialog = MakeDialog(false);
    EXPECT_TRUE(dialog->LoginButton()->isEnabled());
}

TEST_F(LoginTest, NoSavedPasswordAdmitsNobody) {
    for (const char* typed : {"", "0", "1234"}) {
        dialog->PasswordEdit()->setText(QLatin1String(typed));
        // Moves past the longest possible wait, so the failure of the round before cannot keep the
        // button shut, however high the count is.
        clock.Advance(LoginDelay::kMaxMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->LoginButton()->isEnabled(), 10000);
        QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
        EXPECT_NE(dialog->result(), QDialog::Accepted) << typed;
    }
    Press(QStringLiteral("btnQuit"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The start-up asks before any window exists; Quit ends it there.
class LoginStartTest : public UiTest {
protected:
    // Answers the login dialog once it is up: the password typed, then Login or Quit.
    void AnswerLogin(const QString& typed, bool quit) {
        // Returns at once; the lambda runs when events are next handled. It copies typed and quit,
        // because the caller's arguments may be gone by then.
        QTimer::singleShot(0, [this, typed, quit] { Answer(typed, quit); });
    }
    // Tries again every 20 ms until the active modal widget is the login dialog, since the timer
    // can fire before the dialog is up.
    void Answer(const QString& typed, bool quit) {
        auto* login = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
        if (!login) {
            QTimer::singleShot(20, [this, typed, quit] { Answer(typed, quit); });
            return;
        }
        // Looked at while the dialog is open, the one moment that tells whether the main window
        // was made too early. Either no app yet or an app without a frame counts as none.
        sawFrameDuringLogin = app && app->MainFrame() != nullptr;
        login->PasswordEdit()->setText(typed);
        QTest::mouseClick(login->findChild<QPushButton*>(quit ? QStringLiteral("btnQuit")
                                                              : QStringLiteral("btnLogin")),
                          Qt::LeftButton);
    }
    // Starts as true, so a test whose login dialog never appeared fails its EXPECT_FALSE instead
    // of passing unnoticed.
    bool sawFrameDuringLogin = true;
};

TEST_F(LoginStartTest, LockOnAsksForThePasswordBeforeTheWindow) {
    CSetting s = Settings();
    s.SetIsActivePass(1);
    s.SetPassword(PasswordDigest::Make(QStringLiteral("9876")));
    // Has to come before Start(), which does not get past the login until somebody answers the
    // dialog.
    AnswerLogin(QStringLiteral("9876"), false);
    Start();
    EXPECT_FALSE(sawFrameDuringLogin);
    EXPECT_TRUE(Frame()->isVisible());
}

// A second start while the first still asks for the password: its text is not lost, it is
// shown once the window is up.
TEST_F(LoginStartTest, ATextHandedOverDuringTheLoginIsShownAfterIt) {
    CSetting s = Settings();
    s.SetIsActivePass(1);
    s.SetPassword(PasswordDigest::Make(QStringLiteral("9876")));
    // A std::function held by name, because the lambda must pass itself to the timer again. It
    // captures by reference, so it has to outlive the timers, which it does as a local of the
    // test.
    std::function<void()> handOver = [&] {
        auto* login = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget());
        if (!login) {
            QTimer::singleShot(20, handOver);
            return;
        }
        // Uses the socket file in the same profile, which is how a second start reaches the first.
        SingleInstance second(profile.Paths().File(QStringLiteral("mrsms.socket")));
        EXPECT_TRUE(second.HandOver({QStringLiteral("hello")}));
        // The 300 ms let the first instance take in the text while its dialog is still open. With
        // login as the context, the timer is dropped if the dialog goes away sooner.
        QTimer::singleShot(300, login, [login] {
            login->PasswordEdit()->setText(QStringLiteral("9876"));
            QTest::mouseClick(login->LoginButton(), Qt::LeftButton);
        });
    };
    QTimer::singleShot(0, handOver);
    Start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return boxes.SawBox(QStringLiteral("hello")); }, 5000));
}

TEST_F(LoginStartTest, QuitEndsTheProgramBeforeAnyWindow) {
    CSetting s = Settings();
    s.SetIsActivePass(1);
    s.SetIsShowSplash(0);
    s.SetPassword(PasswordDigest::Make(QStringLiteral("9876")));
    // The password given is the right one, so it is the Quit button and not a refusal that ends
    // the start.
    AnswerLogin(QStringLiteral("9876"), true);
    app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QString(), &boxes, &dialogs);
    EXPECT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Quit);
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(LoginStartTest, LockWithoutASavedPasswordDoesNotShutEveryoneOut) {
    // Two ways of having no usable password: nothing stored, and a text that is no digest.
    for (const char* stored : {"", "damaged"}) {
        CSetting s = Settings();
        s.SetIsActivePass(1);
        s.SetPassword(QLatin1String(stored));
        // Ends the previous round's app first. The assignment below builds the new object before
        // it lets go of the old one, so without this both would exist on one profile.
        app.reset();
        app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QString(), &boxes, &dialogs);
        s.SetIsShowSplash(0);
        // No login dialog comes up: the start goes straight on to the window (one that did
        // would be quit, once, and the start would say so).
        QTimer::singleShot(0, [] {
            if (auto* login = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget())) {
                login->reject();
            }
        });
        EXPECT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running) << stored;
        EXPECT_NE(app->MainFrame(), nullptr);
        app->MainFrame()->close();
    }
}

} // namespace
