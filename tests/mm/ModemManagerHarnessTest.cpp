// SPDX-License-Identifier: GPL-3.0-or-later
// ModemManager driving the virtual phone, with mmcli as the client: what the mm: device will
// see through ModemManager's D-Bus API.
#include "ModemManagerHarness.h"
#include "pdu/CSMSDecoder.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int kRegisterMs = 20000;

QJsonObject Json(const ModemManagerHarness::Run& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

class ModemManagerPhone : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = ModemManagerHarness::WhyUnavailable();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(mm.Start()) << mm.Error().toStdString();
    }

    // mmcli's JSON answer; a failed run fails the test with what mmcli said.
    QJsonObject Ask(const QStringList& args) {
        const ModemManagerHarness::Run run = mm.Mmcli(args + QStringList{"-J"});
        EXPECT_EQ(run.code, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
        return Json(run);
    }

    // Enables the modem and waits until it has registered on the phone's network.
    void Enable() {
        const ModemManagerHarness::Run run = mm.Mmcli({"-m", mm.ModemPath(), "--enable"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        QString state;
        QDeadlineTimer deadline(kRegisterMs);
        while (!deadline.hasExpired()) {
            state = Ask({"-m", mm.ModemPath()})
                        .value("modem")
                        .toObject()
                        .value("generic")
                        .toObject()
                        .value("state")
                        .toString();
            if (state == "registered")
                return;
            QThread::msleep(200);
        }
        FAIL() << "the modem did not register: " << state.toStdString();
    }

    QStringList SmsPaths() {
        QStringList paths;
        const QJsonObject list = Ask({"-m", mm.ModemPath(), "--messaging-list-sms"});
        for (const QJsonValue& v : list.value("modem.messaging.sms").toArray())
            paths.append(v.toString());
        return paths;
    }

    ModemManagerHarness mm;
};

TEST_F(ModemManagerPhone, ModemAppearsWithThePhonesIdentityOperatorAndOwnNumber) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const QJsonObject modem = Ask({"-m", mm.ModemPath()}).value("modem").toObject();
    const QJsonObject generic = modem.value("generic").toObject();
    EXPECT_EQ(generic.value("manufacturer").toString().toStdString(), "Marvosa");
    EXPECT_EQ(generic.value("model").toString().toStdString(), "VP-100 Demo");
    EXPECT_EQ(generic.value("revision").toString().toStdString(), "1.0");
    EXPECT_EQ(generic.value("plugin").toString().toStdString(), "generic");
    EXPECT_EQ(generic.value("own-numbers").toArray(), QJsonArray{"+6281299990000"});
    const QJsonObject gpp = modem.value("3gpp").toObject();
    EXPECT_EQ(gpp.value("imei").toString().toStdString(), "350000000000006");
    EXPECT_EQ(gpp.value("operator-name").toString().toStdString(), "Telkomsel");
    EXPECT_EQ(gpp.value("operator-code").toString().toStdString(), "51010");
    EXPECT_EQ(gpp.value("registration-state").toString().toStdString(), "home");

    const QString simPath = generic.value("sim").toString();
    const QJsonObject sim = Ask({"-i", simPath}).value("sim").toObject();
    EXPECT_EQ(sim.value("properties").toObject().value("iccid").toString(),
              "89621010000000000015")
        << QJsonDocument(sim).toJson().toStdString();
}

TEST_F(ModemManagerPhone, ListsTheDemoMessagesOfBothMemories) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    QStringList texts;
    QMap<QString, int> states;
    for (const QString& path : SmsPaths()) {
        const QJsonObject sms = Ask({"-s", path}).value("sms").toObject();
        texts.append(sms.value("content").toObject().value("text").toString());
        ++states[sms.value("properties").toObject().value("state").toString()];
    }
    // Eight PDUs in ME and SM; the two linked parts (one in each memory) are one message.
    EXPECT_EQ(texts.size(), 7) << texts.join('|').toStdString();
    EXPECT_EQ(states.value("received"), 6);
    EXPECT_EQ(states.value("sent"), 1);
    EXPECT_TRUE(texts.contains("Hi! Are we still on for lunch tomorrow at 12?"));
    EXPECT_TRUE(texts.contains(
        QString::fromUtf8("Selamat pagi \u2600 \u4F60\u597D! Sampai jumpa di Jakarta.")));
    EXPECT_TRUE(texts.contains("The meeting moves to Thursday because the projector in room 4 "
                               "is broken again; facilities say it will be fixed by Wednesday "
                               "evening, so please bring the printed slides. Thanks, Rina"));
}

TEST_F(ModemManagerPhone, SentMessageReachesThePhoneInParts) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const QString text = QString(200, QLatin1Char('x'));
    const ModemManagerHarness::Run created = mm.Mmcli(
        {"-m", mm.ModemPath(),
         QStringLiteral("--messaging-create-sms=text='%1',number='+6281234567'").arg(text)});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const QString sms = created.out.section(QLatin1Char(':'), 1).trimmed();
    ASSERT_TRUE(sms.startsWith("/org/freedesktop/ModemManager1/SMS/")) << created.out.toStdString();
    const ModemManagerHarness::Run sent = mm.Mmcli({"-s", sms, "--send"});
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();

    const QStringList pdus = mm.Phone().SentPdus();
    ASSERT_EQ(pdus.size(), 2);
    QString joined;
    for (const QString& pdu : pdus) {
        CSMS record;
        const DecodeResult result =
            CSMSDecoder(NoLookup, QDateTime::currentDateTime()).DecodePdu(pdu, record);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.type, PduType::Submit);
        EXPECT_EQ(result.linkTotal, 2);
        EXPECT_EQ(record.m_strToNumber, "6281234567");
        joined += record.m_strText;
    }
    EXPECT_EQ(joined, text);
}

} // namespace
