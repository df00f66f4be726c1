// SPDX-License-Identifier: GPL-3.0-or-later
// ModemManager driving the virtual phone, with mmcli as the client: what the mm: device will
// see through ModemManager's D-Bus API.
#include "ModemManagerHarness.h"
#include "pdu/CSMSDecoder.h"
#include "phone/PduBuilder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int kRegisterMs = 20000;
// A bound for a failed run only; the phone looks into its inbox five times a second.
constexpr int kArrivalBoundMs = 10000;

QJsonObject Json(const ModemManagerHarness::Run& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

class ModemManagerPhone : public ::testing::Test {
protected:
    explicit ModemManagerPhone(QStringList phoneOptions = {}) : mm(std::move(phoneOptions)) {}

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

    QString PathOf(const QString& textStart) {
        for (const QString& path : SmsPaths()) {
            const QJsonObject sms = Ask({"-s", path}).value("sms").toObject();
            if (sms.value("content").toObject().value("text").toString().startsWith(textStart))
                return path;
        }
        return {};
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
    EXPECT_EQ(sim.value("properties").toObject().value("iccid").toString(), "89621010000000000015")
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

// ModemManager cuts a long text itself (153 septets a part) and sends UCS2 where the text
// needs it; the phone's state shows each part as it took it.
TEST_F(ModemManagerPhone, SentMessagesReachThePhoneInTheirParts) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const struct {
        const char* what;
        QString text;
        int parts;
    } rows[] = {
        {"plain", "See you at 7", 1},
        {"long", QString(200, QLatin1Char('x')), 2},
        {"UCS2", QString::fromUtf8("Selamat pagi \u2600 \u4F60\u597D"), 1},
    };
    for (const auto& row : rows) {
        const int before = mm.Phone().SentPdus().size();
        const ModemManagerHarness::Run created =
            mm.Mmcli({"-m", mm.ModemPath(),
                      QStringLiteral("--messaging-create-sms=text='%1',number='+6281234567'")
                          .arg(row.text)});
        ASSERT_EQ(created.code, 0) << row.what << ": " << created.err.toStdString();
        const QString sms = created.out.section(QLatin1Char(':'), 1).trimmed();
        const ModemManagerHarness::Run sent = mm.Mmcli({"-s", sms, "--send"});
        ASSERT_EQ(sent.code, 0) << row.what << ": " << sent.err.toStdString();

        const QStringList pdus = mm.Phone().SentPdus().mid(before);
        ASSERT_EQ(pdus.size(), row.parts) << row.what;
        QString joined;
        for (const QString& pdu : pdus) {
            CSMS record;
            const DecodeResult result =
                CSMSDecoder(NoLookup, QDateTime::currentDateTime()).DecodePdu(pdu, record);
            ASSERT_TRUE(result.ok) << row.what << ": " << result.error.toStdString();
            EXPECT_EQ(result.type, PduType::Submit) << row.what;
            EXPECT_EQ(result.linkTotal, row.parts > 1 ? row.parts : 0) << row.what;
            EXPECT_EQ(record.m_strToNumber.toStdString(), "6281234567") << row.what;
            joined += record.m_strText;
        }
        EXPECT_EQ(joined.toStdString(), row.text.toStdString()) << row.what;
    }
}

TEST_F(ModemManagerPhone, DeletingAMessageTakesItOutOfItsMemory) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const QString path = PathOf("Pulsa anda"); // SM 2
    ASSERT_FALSE(path.isEmpty());
    const ModemManagerHarness::Run deleted =
        mm.Mmcli({"-m", mm.ModemPath(), QStringLiteral("--messaging-delete-sms=%1").arg(path)});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_EQ(mm.Phone().MessageIndexes("SM"), (QList<int>{1, 3}));
    EXPECT_EQ(mm.Phone().MessageIndexes("ME"), (QList<int>{1, 2, 3, 5, 6}));
    EXPECT_FALSE(SmsPaths().contains(path));
}

// ModemManager 1.20 keeps one storage for a message whose parts it joined: deleting the demo
// phone's linked message (ME 3 and SM 1) deletes indexes 3 and 1 of ME, another message,
// and leaves SM 1. A client that deletes through it must keep that in mind.
TEST_F(ModemManagerPhone, LinkedPartsInTwoMemoriesAreDeletedFromTheFirstOnly) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const QString path = PathOf("The meeting");
    ASSERT_FALSE(path.isEmpty());
    const ModemManagerHarness::Run deleted =
        mm.Mmcli({"-m", mm.ModemPath(), QStringLiteral("--messaging-delete-sms=%1").arg(path)});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_EQ(mm.Phone().MessageIndexes("ME"), (QList<int>{2, 5, 6}));
    EXPECT_EQ(mm.Phone().MessageIndexes("SM"), (QList<int>{1, 2, 3}));
}

// ModemManager asks for reports with +CNMI <ds> 1: the phone hands each over as +CDS, and
// ModemManager shows it as a message of its own beside the one it reports on.
class ModemManagerWithReports : public ModemManagerPhone {
protected:
    ModemManagerWithReports() : ModemManagerPhone({"--status-reports", "00:1"}) {}
};

TEST_F(ModemManagerWithReports, StatusReportIsAMessageOfItsOwnWithTheReference) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const ModemManagerHarness::Run created =
        mm.Mmcli({"-m", mm.ModemPath(),
                  "--messaging-create-sms=text='Hi "
                  "there',number='+6281234567',delivery-report-request=yes"});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const QString sent = created.out.section(QLatin1Char(':'), 1).trimmed();
    const QStringList before = SmsPaths(); // the demo phone holds a report of its own
    ASSERT_EQ(mm.Mmcli({"-s", sent, "--send"}).code, 0);
    const int reference =
        mm.Phone().ReadState().value("sent").toArray().last().toObject().value("reference").toInt();

    QJsonObject report;
    QDeadlineTimer deadline(kArrivalBoundMs);
    while (report.isEmpty() && !deadline.hasExpired()) {
        for (const QString& path : SmsPaths()) {
            if (before.contains(path))
                continue;
            const QJsonObject props =
                Ask({"-s", path}).value("sms").toObject().value("properties").toObject();
            if (props.value("pdu-type").toString() == "status-report")
                report = props;
        }
        QThread::msleep(200);
    }
    ASSERT_FALSE(report.isEmpty()) << "no status report came";
    EXPECT_EQ(report.value("message-reference").toString().toInt(), reference);
    EXPECT_EQ(report.value("delivery-state").toString().toStdString(), "completed-received");
    const QJsonObject own =
        Ask({"-s", sent}).value("sms").toObject().value("properties").toObject();
    EXPECT_EQ(own.value("state").toString().toStdString(), "sent");
    EXPECT_EQ(own.value("delivery-report").toString().toStdString(), "requested");
    // ModemManager 1.20 leaves the sent message's delivery state unknown.
    EXPECT_EQ(own.value("delivery-state").toString().toStdString(), "--");
}

// Parts of one linked message from +6281398765432, as the network brings them.
QByteArrayList LinkedParts(const QStringList& texts) {
    QByteArrayList pdus;
    for (int i = 0; i < texts.size(); ++i) {
        PduBuilder::Deliver d;
        d.smsc = QStringLiteral("+6281100000");
        d.sender = QStringLiteral("+6281398765432");
        d.text = texts[i];
        d.timestamp = {QDate(2027, 1, 3), QTime(1, 30, i), 28};
        d.concat = {0x51, int(texts.size()), i + 1, false};
        pdus.append(PduBuilder::BuildDeliver(d));
    }
    return pdus;
}

// ModemManager lists a received message only once it has read it, and it reads the phone's
// memories by itself only when the modem is enabled: a message that shows up later came by
// the phone's +CMTI.
TEST_F(ModemManagerPhone, MessagesThatArriveShowUpThroughTheirAnnouncement) {
    ASSERT_NO_FATAL_FAILURE(Enable());
    const int before = SmsPaths().size();
    const qint64 logBefore = QFileInfo(mm.LogPath()).size();
    QString error;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(
        mm.DeliverText("+6281234567", QString::fromUtf8("Halo \u2600, sampai besok"), &error))
        << error.toStdString();
    ASSERT_TRUE(
        mm.DeliverPdus(LinkedParts({QString(153, QLatin1Char('a')), "and the end"}), &error))
        << error.toStdString();

    QMap<QString, QString> textByNumber;
    QDeadlineTimer deadline(kArrivalBoundMs);
    qint64 firstMs = -1, allMs = -1;
    while (!deadline.hasExpired() && textByNumber.size() < 2) {
        textByNumber.clear();
        const QStringList paths = SmsPaths();
        for (const QString& path : paths.mid(0, paths.size() - before)) {
            const QJsonObject sms = Ask({"-s", path}).value("sms").toObject();
            const QJsonObject content = sms.value("content").toObject();
            // A linked message shows as "receiving" until its last part is in.
            if (sms.value("properties").toObject().value("state").toString() == "received")
                textByNumber.insert(content.value("number").toString(),
                                    content.value("text").toString());
        }
        if (firstMs < 0 && !textByNumber.isEmpty())
            firstMs = clock.elapsed();
        allMs = clock.elapsed();
        QThread::msleep(50);
    }
    // What it took here, for the log (speed is measured by hand, never asserted).
    RecordProperty("first_shown_ms", int(firstMs));
    RecordProperty("all_shown_ms", int(allMs));
    EXPECT_EQ(textByNumber.value("+6281234567").toStdString(),
              QString::fromUtf8("Halo \u2600, sampai besok").toStdString());
    EXPECT_EQ(textByNumber.value("+6281398765432").toStdString(),
              (QString(153, QLatin1Char('a')) + "and the end").toStdString());

    // The phone kept all three: one for the text, two for the parts.
    EXPECT_EQ(mm.Phone().Messages("ME").size(), 5 + 3);
    QFile log(mm.LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logBefore);
    const QByteArray since = log.readAll();
    EXPECT_EQ(since.count("+CMTI: \"ME\","), 3);
    EXPECT_FALSE(since.contains("AT+CMGL")) << "ModemManager listed the memory again";
}

} // namespace
