// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/DemoSeed.h"
#include "phone/PhoneEngine.h"
#include "phone/PhoneState.h"
#include "phone/StateFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Covers the way of phone state through JSON and the state file: saving and loading, defaults for
// missing keys, and the exact error for each bad field. FromJson reports success by its return
// value and the reason through the error string, and StateFile adds its own messages for files it
// can't read, parse or write. One test also hands a loaded state to PhoneEngine, to show that a
// memory left out of the file is missing on the phone too.
const char* kPdu = "00310005912143F50000A70841E19058341E91";

TEST(PhoneState, DemoStateSurvivesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone.json"));
    QString error;
    ASSERT_TRUE(DemoSeed::Write(path, &error)) << error.toStdString();
    // The file holds messages and contacts: private, and no temporary left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"phone.json"});
    PhoneState back;
    ASSERT_TRUE(StateFile::Load(path, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.ToJson(), DemoSeed::State().ToJson());
}

TEST(PhoneState, MissingKeysTakeDefaultsAndAbsentMemoriesDoNotExist) {
    PhoneState s;
    QString error;
    // Only one memory is named, and its message has no status. The phonebooks key is absent
    // altogether, so that part falls back to both default books, while a given memories object is
    // taken as the full list.
    const QJsonObject json{
        {"memories",
         QJsonObject{{"SM", QJsonObject{{"messages",
                                         QJsonArray{QJsonObject{{"index", 2}, {"pdu", kPdu}}}}}}}}};
    ASSERT_TRUE(PhoneState::FromJson(json, &s, &error)) << error.toStdString();
    EXPECT_EQ(s.model, QStringLiteral("VP-100"));
    EXPECT_EQ(s.memories.keys(), QStringList{"SM"});
    EXPECT_EQ(s.memories["SM"].capacity, 50);
    EXPECT_EQ(s.phonebooks.keys(), (QStringList{"ME", "SM"}));

    // Such a phone refuses the memory it lacks and lists the one it has.
    PhoneEngine engine(s);
    // The line that turns echo off is still echoed itself. The error is a bare ERROR because +CMEE
    // was not set.
    EXPECT_EQ(engine.Feed("ATE0;+CPMS=\"ME\"\r").bytes,
              QByteArray("ATE0;+CPMS=\"ME\"\r\r\nERROR\r\n"));
    // Status 0 is the default for the missing key. The length 18 leaves out the service-centre
    // octet: the PDU has 19 octets in all.
    EXPECT_EQ(engine.Feed("AT+CMGL=4\r").bytes,
              "\r\n+CMGL: 2,0,,18\r\n" + QByteArray(kPdu) + "\r\n\r\nOK\r\n");
}

struct BadState {
    const char* name;
    const char* json;
    const char* error;
};

// Each row breaks one rule, and its error gives the path to the field, with array positions
// counted from 0. In pdu_without_tpdu the first octet 07 announces seven service-centre octets, so
// nothing remains for a message. In text_too_long the four letters of the name exceed a textLength
// of 3.
const BadState kBadStates[] = {
    {"index_past_capacity",
     R"({"memories":{"ME":{"capacity":5,"messages":[{"index":6,"pdu":"0011"}]}}})",
     "memories.ME.messages[0].index must be 1..5"},
    {"status", R"({"memories":{"ME":{"messages":[{"index":1,"status":4,"pdu":"0011"}]}}})",
     "memories.ME.messages[0].status must be 0..3"},
    {"pdu_not_hex", R"({"memories":{"ME":{"messages":[{"index":1,"pdu":"00G1"}]}}})",
     "memories.ME.messages[0].pdu is not an even run of hex digits"},
    {"pdu_without_tpdu", R"({"memories":{"ME":{"messages":[{"index":1,"pdu":"0791"}]}}})",
     "memories.ME.messages[0].pdu has a service-centre part of 7 octets and no TPDU"},
    {"index_twice",
     R"({"memories":{"ME":{"messages":[{"index":1,"pdu":"0011"},{"index":1,"pdu":"0011"}]}}})",
     "memories.ME.messages[1].index 1 is used twice"},
    {"index_missing", R"({"memories":{"ME":{"messages":[{"pdu":"0011"}]}}})",
     "memories.ME.messages[0].index is missing"},
    {"model_type", R"({"model":5})", "model must be a string"},
    {"text_too_long",
     R"({"phonebooks":{"SM":{"textLength":3,"entries":[{"index":1,"text":"Budi"}]}}})",
     "phonebooks.SM.entries[0].text is longer than textLength"},
    {"sent_type", R"({"sent":{}})", "sent must be an array"},
    {"capacity_fraction", R"({"memories":{"ME":{"capacity":2.5}}})",
     "memories.ME.capacity must be a whole number"},
};

class BadStateTest : public ::testing::TestWithParam<BadState> {};

TEST_P(BadStateTest, NamesTheField) {
    PhoneState s;
    QString error;
    const QJsonObject json = QJsonDocument::fromJson(GetParam().json).object();
    // A slip in a row's JSON would parse to an empty object, which FromJson accepts as all
    // defaults. Stopping here points at the table instead of the reader.
    ASSERT_FALSE(json.isEmpty());
    EXPECT_FALSE(PhoneState::FromJson(json, &s, &error));
    EXPECT_EQ(error, QString::fromLatin1(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStateTest, ::testing::ValuesIn(kBadStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateFile, SaysWhatIsWrongWithTheFile) {
    QTemporaryDir dir;
    PhoneState s;
    QString error;
    EXPECT_FALSE(StateFile::Load(dir.filePath("none.json"), &s, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot read state file"))) << error.toStdString();

    const QString broken = dir.filePath("broken.json");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"model\": ");
    // QFile buffers its writes, so the file must be closed before Load reads it.
    f.close();
    EXPECT_FALSE(StateFile::Load(broken, &s, &error));
    EXPECT_TRUE(error.contains(QLatin1String("is not JSON"))) << error.toStdString();

    // Save does not create missing folders.
    EXPECT_FALSE(StateFile::Save(dir.filePath("no/such/folder/phone.json"), s, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("cannot write state file"))) << error.toStdString();
}

} // namespace
