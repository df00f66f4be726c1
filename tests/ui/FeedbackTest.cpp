// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "desktop/WindowUserInterface.h"
#include "extras/CDlgFeedback.h"
#include "extras/FeedbackMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A number of the range kept for drama and fiction: it reaches no one.
const QString kFictionNumber = QStringLiteral("+447700900123");

// The time of 09:05:41 is stored as two-digit strings with the seconds set to "00", and the year
// as "26". The recipient's name is the fixed word "Name", not the sender's.
TEST(FeedbackMessageTest, RecordJoinsTheFieldsAndStampsIt) {
    const QDateTime at(QDate(2026, 12, 23), QTime(9, 5, 41));
    const CSMS r = FeedbackMessage::Record("a", "b", "c", kFictionNumber, at);
    EXPECT_EQ(r.m_strText, QStringLiteral("a:b:c"));
    EXPECT_EQ(QStringList({r.m_strDay, r.m_strMonth, r.m_strYear, r.m_strHour, r.m_strMinute,
                           r.m_strSecond}),
              QStringList({"23", "12", "26", "09", "05", "00"}));
    EXPECT_EQ(r.m_strToNumber, kFictionNumber);
    EXPECT_EQ(r.m_strToName, QStringLiteral("Name"));
    EXPECT_EQ(r.m_strFolder, QStringLiteral("Sent"));
    EXPECT_TRUE(r.m_strFrom.isEmpty());
    EXPECT_TRUE(r.m_strFromNumber.isEmpty());
    EXPECT_EQ(r.m_bLinked, 0);
    EXPECT_EQ(r.m_bRead, 1);
    // A colon inside a field is not escaped, so the joined text cannot be split back into its
    // three fields with certainty.
    EXPECT_EQ(FeedbackMessage::Record("A:n", "x@y", "hi", kFictionNumber, at).m_strText,
              QStringLiteral("A:n:x@y:hi"));
    // The longest fields the form accepts give 10 + 30 + 110 characters and two colons, 152 in
    // all, which stays within the 160 of a single SMS in the 7-bit alphabet.
    const CSMS longest = FeedbackMessage::Record(QString(10, 'n'), QString(30, 'e'),
                                                 QString(110, 'c'), kFictionNumber, at);
    EXPECT_EQ(longest.m_strText.size(), 152);
}

TEST(FeedbackMessageTest, OnlyAnInternationalNumberCounts) {
    EXPECT_TRUE(FeedbackMessage::IsInternational(kFictionNumber));
    // In order: nothing, no plus, spaces, only five digits, a letter, and 21 digits. The accepted
    // number above has a plus and 12 digits.
    for (const char* bad : {"", "447700900123", "+44 7700 900123", "+12345", "+4477009001x",
                            "+123456789012345678901"})
        EXPECT_FALSE(FeedbackMessage::IsInternational(QString::fromLatin1(bad))) << bad;
    // This build was configured without a number (the tests' default).
    EXPECT_EQ(FeedbackMessage::BuildNumber(), QString());
}

// Fixture for the feedback form. Tests call Start and then Open, fill the fields by their object
// names, and follow a send through the sendFinished signal and the status line.
class Feedback : public UiTest {
protected:
    // Opens the form for the given number. An empty one opens it as a build without a number
    // would.
    std::unique_ptr<CDlgFeedback> Open(const QString& number = kFictionNumber) {
        auto d = std::make_unique<CDlgFeedback>(Session(), number, Frame());
        d->show();
        QApplication::processEvents();
        return d;
    }
    // Finds a child by object name and class; both must match. A miss is recorded as a failure but
    // does not stop the test, and the caller gets null.
    template <typename T> T* Child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sets the texts directly and not by key strokes, for tests where typing does not matter.
    void Fill(CDlgFeedback* d, const QString& name, const QString& email, const QString& text) {
        Child<QLineEdit>(d, "m_edtName")->setText(name);
        Child<QLineEdit>(d, "m_edtEmail")->setText(email);
        Child<QPlainTextEdit>(d, "m_edtComments")->setPlainText(text);
    }
    // The texts put into the status line since the spy started.
    static QStringList Texts(const QSignalSpy& spy) {
        // Each entry of the spy is the argument list of one signal, and the text is its first
        // argument.
        QStringList texts;
        for (const QList<QVariant>& args : spy)
            texts << args.first().toString();
        return texts;
    }
};

TEST_F(Feedback, FieldsStopAtTheirLimitsAndQuestionMarkExplainsTheCharge) {
    Start();
    auto d = Open();
    // One key more than the limit is typed, so the last must be lost: 11 become 10, and 31 become
    // 30 in the next field.
    QTest::keyClicks(Child<QLineEdit>(d.get(), "m_edtName"), QString(11, 'n'));
    EXPECT_EQ(Child<QLineEdit>(d.get(), "m_edtName")->text().size(), 10);
    QTest::keyClicks(Child<QLineEdit>(d.get(), "m_edtEmail"), QString(31, 'e'));
    EXPECT_EQ(Child<QLineEdit>(d.get(), "m_edtEmail")->text().size(), 30);
    // QPlainTextEdit has no maximum length of its own, unlike QLineEdit, so the form has to hold
    // the 110 itself. Five keys too many check that it keeps doing so.
    QTest::keyClicks(Child<QPlainTextEdit>(d.get(), "m_edtComments"), QString(115, 'c'));
    EXPECT_EQ(Child<QPlainTextEdit>(d.get(), "m_edtComments")->toPlainText().size(), 110);

    QTest::mouseClick(Child<QPushButton>(d.get(), "btnQuestion"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("This feature can be used if your operator can "
                                                  "send the sms internationally, the charge is "
                                                  "international"));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Info"));
}

TEST_F(Feedback, EmptyFieldsAreToldInOrderAndGetTheFocus) {
    Start();
    auto d = Open();
    d->activateWindow();
    QPushButton* send = Child<QPushButton>(d.get(), "btnSend");
    const struct {
        const char* field;
        const char* message;
    } steps[] = {{"m_edtName", "Name field is empty"},
                 {"m_edtEmail", "Email addres is empty"},
                 {"m_edtComments", "Your message is empty"}};
    // Each press reports only the first empty field. The round then fills that field, so the next
    // press gets one step further; the order of the rows is the order of the checks.
    for (const auto& step : steps) {
        boxes.boxes.clear();
        QTest::mouseClick(send, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1) << step.message;
        EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(step.message));
        EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
        QWidget* field = d->findChild<QWidget*>(QLatin1String(step.field));
        // Asks the dialog for its focus child, not the application, so the answer holds even if
        // the window system does not activate the window.
        EXPECT_EQ(d->focusWidget(), field) << step.field;
        // The comments field is no QLineEdit, so the cast gives null and it stays empty. It is the
        // last row, so no press ever finds a complete form and nothing is sent.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(QStringLiteral("x"));
    }
    EXPECT_FALSE(Session().Worker().IsBusy());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Feedback, ABuildWithoutANumberSendsNothingAndSaysSo) {
    Start();
    auto d = Open(QString());
    EXPECT_FALSE(d->IsSetUp());
    EXPECT_FALSE(Child<QPushButton>(d.get(), "btnSend")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(d.get(), "lblIntro")->text().contains("not set up"));
    // All fields are filled, so an empty one cannot be what stops the send.
    Fill(d.get(), "Ann", "ann@example.org", "Hello");
    QSignalSpy status(&Session().Ui(), &WindowUserInterface::statusChanged);
    // Called directly because the button is disabled: Send must refuse by itself, without starting
    // the worker or touching the status line.
    d->Send();
    EXPECT_FALSE(Session().Worker().IsBusy());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes[0].text.contains("not set up"));
    EXPECT_EQ(status.count(), 0);
}

// The record goes through the phone on a pty; then the status line and the thank-you.
TEST_F(Feedback, SendReachesThePhoneThenThanks) {
    std::unique_ptr<VirtualPhone> phone = VirtualPhone::Demo();
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    Start(phone->Device());
    auto d = Open();
    Fill(d.get(), "Ann", "ann@example.org", "It works");
    // Both spies are in place before the click, so that the first status text, "sending SMS", is
    // not missed.
    QSignalSpy finished(d.get(), &CDlgFeedback::sendFinished);
    QSignalSpy status(&Session().Ui(), &WindowUserInterface::statusChanged);
    QTest::mouseClick(Child<QPushButton>(d.get(), "btnSend"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000)) << "the send did not end";
    EXPECT_TRUE(finished.first().first().toBool()) << boxes.BoxTexts().join("; ").toStdString();
    // One message means one PDU. In semi-octets the digits of each pair change places: 44 77 00 90
    // 01 23 becomes 44 77 00 09 10 32.
    const QStringList pdus = phone->SentPdus();
    ASSERT_EQ(pdus.size(), 1);
    // The destination in semi-octets: 447700900123.
    EXPECT_TRUE(pdus[0].contains(QStringLiteral("447700091032"))) << pdus[0].toStdString();
    EXPECT_EQ(boxes.BoxTexts(),
              QStringList{QStringLiteral("Thank you for your message, we will answer your inquiry "
                                         "shortly.")});
    // Lets pending events run before the status texts are read, so that the last one is the final
    // one.
    QApplication::processEvents();
    EXPECT_EQ(Texts(status).first(), QStringLiteral("sending SMS"));
    EXPECT_EQ(Texts(status).last(), QStringLiteral("SMS has been sent"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
}

// A refused message: the routine's own message stands, no thanks, the form stays with its text.
TEST_F(Feedback, AFailedSendKeepsTheFormOpenWithoutThanks) {
    std::unique_ptr<VirtualPhone> phone =
        VirtualPhone::Demo({QStringLiteral("--refuse-send"), QStringLiteral("1")});
    ASSERT_TRUE(phone) << "mrsms-phone --seed-demo failed";
    ASSERT_TRUE(phone->Start()) << phone->Error().toStdString();
    Start(phone->Device());
    auto d = Open();
    Fill(d.get(), "Ann", "ann@example.org", "It fails");
    QSignalSpy finished(d.get(), &CDlgFeedback::sendFinished);
    QSignalSpy status(&Session().Ui(), &WindowUserInterface::statusChanged);
    QTest::mouseClick(Child<QPushButton>(d.get(), "btnSend"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000)) << "the send did not end";
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(boxes.BoxTexts().isEmpty()) << "the routine says why";
    // The wording of the refusal is left open; what counts is that some box appeared and that none
    // of them is the thank-you.
    for (const QString& text : boxes.BoxTexts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Thank you"))) << text.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(Texts(status).contains(QStringLiteral("sending SMS")));
    EXPECT_FALSE(Texts(status).contains(QStringLiteral("SMS has been sent")));
    EXPECT_TRUE(d->isVisible());
    // The form stays visible and has not been accepted, so the text is still there and the enabled
    // button can send it again.
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Child<QPlainTextEdit>(d.get(), "m_edtComments")->toPlainText(),
              QStringLiteral("It fails"));
    EXPECT_TRUE(Child<QPushButton>(d.get(), "btnSend")->isEnabled()) << "it may be tried again";
}

} // namespace
