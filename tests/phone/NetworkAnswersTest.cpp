// SPDX-License-Identifier: GPL-3.0-or-later
// What ModemManager 1.20's generic plugin asks before it shows a modem with its operator and
// own number (from its debug log against this phone), and a handset's answers to it.
#include "phone/PhoneEngine.h"

#include <gtest/gtest.h>

namespace {

// Checks the engine's answers about operator, own number and SIM files byte for byte, and that
// saved state keeps the fields behind them. Sim starts from an empty state and sets the three
// values that the rows vary. Answer feeds one command line to a fresh engine, so no setting leaks
// from one row into the next, and Info frames the expected text. A line may chain commands with
// semicolons, and settings made early in it shape the last answer.
PhoneState Sim(const QString& ownNumber = QStringLiteral("+6281299990000"),
               const QString& iccid = QStringLiteral("89621010000000000015"),
               const QString& operatorCode = QStringLiteral("51010")) {
    PhoneState state = PhoneState::Empty();
    state.ownNumber = ownNumber;
    state.iccid = iccid;
    state.operatorCode = operatorCode;
    return state;
}

// The information text (or error) of the last command of a line, after ATE0 and AT+CMEE=1.
QByteArray Answer(const PhoneState& state, const QByteArray& line) {
    PhoneEngine engine(state);
    // The reply to this line, with its own echo, is dropped. Without echo off the compared bytes
    // would begin with the command, and without +CMEE=1 the error rows would not get their
    // numbers.
    engine.Feed("ATE0;+CMEE=1\r");
    return engine.Feed(line + "\r").bytes;
}

// The blank CR LF pair in the middle is right: the information line ends with one CR LF and the OK
// begins with another.
QByteArray Info(const QByteArray& text) {
    return "\r\n" + text + "\r\n\r\nOK\r\n";
}

struct Row {
    const char* what;
    PhoneState state;
    // Written without the closing CR, which Answer adds.
    QByteArray line;
    QByteArray answer;
};

TEST(NetworkAnswers, OperatorOwnNumberAndSimFiles) {
    const QByteArray ok = "\r\nOK\r\n";
    // The ICCID rows swap the two digits of each octet: 89 62 10 10 reads 98 26 01 01, and the
    // lone last digit 1 of a 19-digit number becomes F1. The provider name is a zero octet, nine
    // letters and seven FF octets, together the 17 asked for. The MNC length counts what follows
    // three country digits: 51010 gives 2, 310260 gives 3.
    const Row rows[] = {
        {"capabilities", Sim(), "AT+GCAP", Info("+GCAP: +CGSM")},
        {"operator, long name by default", Sim(), "AT+COPS?", Info("+COPS: 0,0,\"Telkomsel\",0")},
        {"operator, numeric after +COPS=3,2", Sim(), "AT+COPS=3,2;+COPS?",
         Info("+COPS: 0,2,\"51010\",0")},
        {"operator, short name", Sim(), "AT+COPS=3,1;+COPS?", Info("+COPS: 0,1,\"TSEL\",0")},
        {"operator name in the UCS2 character set", Sim(), "AT+CSCS=\"UCS2\";+COPS=3,0;+COPS?",
         Info("+COPS: 0,0,\"00540065006C006B006F006D00730065006C\",0")},
        {"ATZ forgets the format", Sim(), "AT+COPS=3,2;Z;+COPS?",
         Info("+COPS: 0,0,\"Telkomsel\",0")},
        {"manual selection of the network there is", Sim(), "AT+COPS=1,2,\"51010\";+COPS?",
         Info("+COPS: 1,2,\"51010\",0")},
        {"manual selection of another network", Sim(), "AT+COPS=1,2,\"51099\"",
         "\r\n+CME ERROR: 30\r\n"},
        {"manual, else automatic", Sim(), "AT+COPS=4,2,\"51099\";+COPS?",
         Info("+COPS: 0,2,\"51010\",0")},
        {"deregistered", Sim(), "AT+COPS=2;+COPS?", Info("+COPS: 2")},
        {"a mode that does not exist", Sim(), "AT+COPS=5", "\r\n+CME ERROR: 50\r\n"},
        {"network scan", Sim(), "AT+COPS=?",
         Info("+COPS: (2,\"Telkomsel\",\"TSEL\",\"51010\",0),,(0-4),(0-2)")},
        {"own number", Sim(), "AT+CNUM", Info("+CNUM: \"\",\"+6281299990000\",145")},
        {"own number in national form", Sim("081299990000"), "AT+CNUM",
         Info("+CNUM: \"\",\"081299990000\",129")},
        {"no own number on the SIM", Sim(""), "AT+CNUM", ok},
        {"ICCID, nibbles swapped", Sim(), "AT+CRSM=176,12258,0,0,10",
         Info("+CRSM: 144,0,\"98260101000000000051\"")},
        {"ICCID of 19 digits, F filled", Sim("", "8962101000000000001"), "AT+CRSM=176,12258,0,0,10",
         Info("+CRSM: 144,0,\"982601010000000000F1\"")},
        {"service provider name", Sim(), "AT+CRSM=176,28486,0,0,17",
         Info("+CRSM: 144,0,\"0054656C6B6F6D73656CFFFFFFFFFFFFFF\"")},
        {"MNC of two digits", Sim(), "AT+CRSM=176,28589,0,0,4", Info("+CRSM: 144,0,\"00000002\"")},
        {"MNC of three digits", Sim("", "89621010000000000015", "310260"),
         "AT+CRSM=176,28589,0,0,4", Info("+CRSM: 144,0,\"00000003\"")},
        {"a file the SIM lacks", Sim(), "AT+CRSM=176,28599,0,0,15", Info("+CRSM: 106,130")},
        {"an instruction other than READ BINARY", Sim(), "AT+CRSM=192,12258", Info("+CRSM: 109,0")},
        {"a command that is no number", Sim(), "AT+CRSM=x", "\r\n+CME ERROR: 50\r\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Answer(row.state, row.line), row.answer) << row.what;
}

TEST(NetworkAnswers, StateFileKeepsTheSimAndNetworkFields) {
    PhoneState state = Sim();
    state.operatorName = QStringLiteral("XL Axiata");
    state.operatorShortName = QStringLiteral("XL");
    PhoneState back;
    QString error;
    ASSERT_TRUE(PhoneState::FromJson(state.ToJson(), &back, &error)) << error.toStdString();
    // Equal JSON would also come out if a field were missing from both directions, so two fields
    // are checked by value as well.
    EXPECT_EQ(back.ToJson(), state.ToJson());
    EXPECT_EQ(back.operatorName, "XL Axiata");
    EXPECT_EQ(back.ownNumber, "+6281299990000");
    // A file from before these fields reads with the defaults.
    ASSERT_TRUE(PhoneState::FromJson(QJsonObject(), &back, &error));
    EXPECT_EQ(back.operatorCode, "51010");
    // The target still held a number from the load before, so an empty one shows that loading
    // replaces old values.
    EXPECT_TRUE(back.ownNumber.isEmpty());
}

} // namespace
