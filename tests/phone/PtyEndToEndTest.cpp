#include "PtyClient.h"
#include "VirtualPhone.h"

#include <gtest/gtest.h>

namespace {

// An SMS-DELIVER of "Hello" from 12345.
const QString kHelloPdu =
    QStringLiteral("00040591214 3F5000062211210203082 05C8329BFD06").remove(' ');
// SMS-SUBMIT of ABCDEFGH to 12345, 18 octets after the service-centre octet.
const QByteArray kSubmit = "00310005912143F50000A70841E19058341E91";

TEST(PtyEndToEnd, ListsSendsAndWritesTheStateBack) {
    VirtualPhone phone(VirtualPhone::State({VirtualPhone::Message(3, 0, kHelloPdu)}, {}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    PtyClient line(phone.Device());
    ASSERT_TRUE(line.IsOpen());

    EXPECT_EQ(line.Command("AT"), QByteArray("AT\r\r\nOK\r\n"));
    EXPECT_EQ(line.Command("AT+CMGL=4"),
              "AT+CMGL=4\r\r\n+CMGL: 3,0,,21\r\n" + kHelloPdu.toLatin1() + "\r\n\r\nOK\r\n");
    EXPECT_EQ(line.Command("AT+CMGS=18"), QByteArray("AT+CMGS=18\r\r\n> "));
    line.Write(kSubmit + "\x1A");
    EXPECT_EQ(line.ReadUntil({"\r\nOK\r\n", "ERROR\r\n"}), kSubmit + "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    EXPECT_EQ(line.Command("AT+CMGD=3"), QByteArray("AT+CMGD=3\r\r\nOK\r\n"));

    // The program closes and reopens its port between commands; the phone stays.
    line.Close();
    PtyClient again(phone.Device());
    EXPECT_EQ(again.Command("ATE0"), QByteArray("ATE0\r\r\nOK\r\n"));
    EXPECT_EQ(again.Command("AT+CPMS?"),
              QByteArray("\r\n+CPMS: \"ME\",0,50,\"ME\",0,50,\"ME\",0,50\r\n\r\nOK\r\n"));

    phone.Stop();
    EXPECT_EQ(phone.SentPdus(), QStringList{QString::fromLatin1(kSubmit)});
    EXPECT_TRUE(phone.MessageIndexes("ME").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(phone.Device())) << "the symlink is removed at exit";
}

} // namespace
