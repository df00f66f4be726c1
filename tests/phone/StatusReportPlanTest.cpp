// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PduBuilder.h"
#include "phone/PhoneEngine.h"

#include <gtest/gtest.h>

namespace {

// Checks that the engine files status reports as its options tell it: which sent part gets one,
// with what status, after what delay and under which reference. EngineWith turns options into an
// engine with echo off, Report builds the exact PDU to expect, and Memory reads what was stored,
// so whole lists are compared. Time comes from a clock the test moves by hand, so a delay of a
// minute costs nothing.
const QByteArray kSubmit = "00310005912143F50000A70841E19058341E91"; // to +12345

PhoneEngine EngineWith(const QStringList& options) {
    QStringList args = options;
    FaultPlan plan;
    QString error;
    EXPECT_TRUE(FaultPlan::Parse(&args, &plan, &error)) << error.toStdString();
    // Parse takes what it reads out of the list, so anything left over is an option it did not
    // know.
    EXPECT_TRUE(args.isEmpty());
    PhoneState state = PhoneState::Empty();
    state.smsc = QStringLiteral("+6281100000");
    PhoneEngine engine(state, plan);
    engine.Feed("ATE0\r");
    return engine;
}

QByteArray Report(int reference, int status, const QDateTime& at, int delaySecs) {
    PduBuilder::StatusReport r;
    r.smsc = QStringLiteral("+6281100000");
    r.reference = reference;
    r.recipient = QStringLiteral("+12345");
    r.status = status;
    r.submitted = {at.date(), at.time(), 0};
    // Date and time both come from the later moment, so a delay that passes midnight moves the
    // date as well.
    const QDateTime done = at.addSecs(delaySecs);
    r.discharged = {done.date(), done.time(), 0};
    return PduBuilder::BuildStatusReport(r);
}

QList<QByteArray> Memory(const PhoneEngine& engine) {
    QList<QByteArray> pdus;
    for (const StoredMessage& m : engine.State().memories["ME"].messages)
        pdus.append(m.pdu);
    return pdus;
}

} // namespace

// Each part taken gets the report of its turn, in the memory once its delay is over; the
// references start where they were told and go from 255 to 0.
TEST(StatusReportPlan, EachPartsReportIsFiledWhenItIsDue) {
    PhoneEngine engine = EngineWith({"--status-reports", "00,46:60,-", "--first-reference", "255"});
    QDateTime now(QDate(2027, 1, 2), QTime(10, 0, 0), Qt::UTC);
    // The clock holds a reference to now, so each later change of now moves the engine's time too.
    engine.SetClock([&now] { return now; });
    QByteArrayList answers;
    for (int i = 0; i < 4; ++i) {
        // kSubmit has 38 hex digits, 19 octets; the first is the empty service-centre field, which
        // the length leaves out.
        engine.Feed("AT+CMGS=18\r");
        answers.append(engine.Feed(kSubmit + "\x1A").bytes);
    }
    EXPECT_EQ(answers,
              (QByteArrayList{"\r\n+CMGS: 255\r\n\r\nOK\r\n", "\r\n+CMGS: 0\r\n\r\nOK\r\n",
                              "\r\n+CMGS: 1\r\n\r\nOK\r\n", "\r\n+CMGS: 2\r\n\r\nOK\r\n"}));
    EXPECT_EQ(Memory(engine), (QList<QByteArray>{Report(255, 0x00, now, 0)}));
    // Parts 3 and 4 (the last item holds for every part after it) ask for nothing.
    now = now.addSecs(59);
    engine.Feed("AT\r");
    EXPECT_EQ(Memory(engine).size(), 1);
    // 59 + 1 seconds reach the 60 of "46:60". The AT gives the engine a call in which to file the
    // report.
    now = now.addSecs(1);
    EXPECT_TRUE(engine.Feed("AT\r").stateChanged);
    EXPECT_EQ(Memory(engine), (QList<QByteArray>{Report(255, 0x00, now.addSecs(-60), 0),
                                                 Report(0, 0x46, now.addSecs(-60), 60)}));
    EXPECT_EQ(engine.State().memories["ME"].messages.first().status, 0); // unread
}

TEST(StatusReportPlan, BadValuesAreNamed) {
    for (const QStringList& bad :
         {QStringList{"--status-reports", "100"}, QStringList{"--status-reports", "0x"},
          QStringList{"--status-reports", "00:-1"}, QStringList{"--status-reports", "00,,46"},
          QStringList{"--first-reference", "256"}, QStringList{"--first-reference"}}) {
        QStringList args = bad;
        FaultPlan plan;
        QString error;
        EXPECT_FALSE(FaultPlan::Parse(&args, &plan, &error)) << bad.join(' ').toStdString();
        // The message must begin with the option at fault, not just be there.
        EXPECT_TRUE(error.startsWith(bad.first())) << error.toStdString();
    }
}
