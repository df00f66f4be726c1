// SPDX-License-Identifier: GPL-3.0-or-later
// Each file of data/mm/sms is one SMS object as ModemManager gives it; where the phone would
// have listed the same message as a PDU, the file has that PDU too, and the record mapped from
// the properties must be the one the decoder makes of the PDU, field by field.
#include "link/mm/MmSms.h"
#include "pdu/CSMSDecoder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Checks the mapping from ModemManager's SMS properties to a record by comparing it with what the
// PDU decoder makes of the same message. ReadCase loads a recorded JSON file, FromCase builds an
// MmSms from its properties, MapMmSms maps it, and Fields flattens both records for the
// comparison. Mapper and decoder get the same Lookup and kNow, since a difference there could show
// up as a mapping error. Two further tests use values written in the code, for other kinds of SMS
// object and for the forms of a time stamp.
const QString kFolder = QStringLiteral(MRSMS_TEST_DATA "/mm/sms");

// Covers a known and an unknown number: 08125550001 becomes Budi, any other number comes back as
// it was given.
QString Lookup(const QString& number) {
    return number == QLatin1String("08125550001") ? QStringLiteral("Budi") : number;
}

// A fixed time in place of the current one, so a result that depends on it is the same on each
// run.
const QDateTime kNow(QDate(2027, 1, 3), QTime(14, 2, 3));

// A file that cannot be opened and a text that is no JSON object both give an empty object.
// ADD_FAILURE does not stop the test; the caller's check for an empty object does.
QJsonObject ReadCase(const QString& name) {
    QFile f(kFolder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

MmSms FromCase(const QJsonObject& c) {
    QVariantMap properties = c.value(QStringLiteral("properties")).toObject().toVariantMap();
    // JSON has no type for bytes, so the files hold Data as hex digits. They are turned into a
    // byte array here, for example "48" into the single byte 0x48; a missing Data becomes an empty
    // array.
    properties[QStringLiteral("Data")] =
        QByteArray::fromHex(properties.value(QStringLiteral("Data")).toString().toLatin1());
    return MmSms::FromProperties(QStringLiteral("/org/freedesktop/ModemManager1/SMS/1"),
                                 properties);
}

// One line for the whole record lets a failed comparison print both sides in full. A field left
// out here is not compared, so a new field of CSMS has to be added to be covered.
std::string Fields(const CSMS& r) {
    return QStringList{r.m_strFolder,
                       r.m_strFrom,
                       r.m_strFromNumber,
                       r.m_strToNumber,
                       r.m_strToName,
                       r.m_strText,
                       r.m_strYear,
                       r.m_strMonth,
                       r.m_strDay,
                       r.m_strHour,
                       r.m_strMinute,
                       r.m_strSecond,
                       QString::number(r.m_bFlash),
                       QString::number(r.m_bLinked),
                       QString::number(r.m_bRead)}
        .join(QStringLiteral(" | "))
        .toStdString();
}

// The parameter is the name of a file in kFolder, without the folder.
class MmSmsMapping : public testing::TestWithParam<std::string> {};

TEST_P(MmSmsMapping, GivesTheRecordTheDecoderGivesForThePdu) {
    const QJsonObject c = ReadCase(QString::fromStdString(GetParam()));
    ASSERT_FALSE(c.isEmpty()) << "not a JSON object";
    const MmMapped mapped = MapMmSms(FromCase(c), Lookup, kNow);
    const QString use = c.value(QStringLiteral("use")).toString();
    // The file's "use" gives the expected outcome. For incomplete and not-listed objects there is
    // no record to compare, so the test ends at the outcome.
    if (use == QLatin1String("incomplete")) {
        EXPECT_EQ(mapped.use, MmMapped::Use::Incomplete);
        return;
    }
    if (use == QLatin1String("not-listed")) {
        EXPECT_EQ(mapped.use, MmMapped::Use::NotListed);
        return;
    }
    // A missing or misspelt "use" fails here and does not pass for a record.
    ASSERT_EQ(use, QLatin1String("record"));
    ASSERT_EQ(mapped.use, MmMapped::Use::Record);
    EXPECT_TRUE(mapped.decode.ok);

    CSMS decoded;
    const DecodeResult d =
        CSMSDecoder(Lookup, kNow).DecodePdu(c.value(QStringLiteral("pdu")).toString(), decoded);
    // Without a readable PDU there is nothing to compare the mapped record with.
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(Fields(mapped.record), Fields(decoded));
    // Type and report are part of the decode result and not of the text made by Fields, so they
    // are compared one by one. For a message that is no status report both sides must still agree
    // on these values.
    EXPECT_EQ(mapped.decode.type, d.type);
    EXPECT_EQ(mapped.decode.report.reference, d.report.reference);
    EXPECT_EQ(mapped.decode.report.recipient, d.report.recipient);
    EXPECT_EQ(mapped.decode.report.status, d.report.status);
    EXPECT_EQ(mapped.decode.report.submitted, d.report.submitted);
    EXPECT_EQ(mapped.decode.report.discharged, d.report.discharged);

    // Agreement between mapper and decoder would hide a mistake they share, so a file with a
    // report object also states the expected values outright.
    const QJsonObject report = c.value(QStringLiteral("report")).toObject();
    if (!report.isEmpty()) {
        EXPECT_EQ(mapped.decode.report.reference,
                  report.value(QStringLiteral("reference")).toInt());
        EXPECT_EQ(mapped.decode.report.status, report.value(QStringLiteral("status")).toInt());
        // QDateTime compares the moment and not its spelling, so 10:31:07+07:00 equals 03:31:07Z.
        EXPECT_EQ(mapped.decode.report.submitted,
                  QDateTime::fromString(report.value(QStringLiteral("submitted")).toString(),
                                        Qt::ISODate));
        EXPECT_EQ(mapped.decode.report.discharged,
                  QDateTime::fromString(report.value(QStringLiteral("discharged")).toString(),
                                        Qt::ISODate));
    }
}

// The folder is listed while the tests are registered, so a new JSON file becomes a test without a
// change here. Sorting by name keeps their order stable.
INSTANTIATE_TEST_SUITE_P(RecordedSmsObjects, MmSmsMapping, testing::ValuesIn([] {
                             const QStringList names = QDir(kFolder).entryList(
                                 {QStringLiteral("*.json")}, QDir::Files, QDir::Name);
                             std::vector<std::string> out;
                             for (const QString& n : names) {
                                 out.push_back(n.toStdString());
                             }
                             return out;
                         }()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             QString name = QString::fromStdString(info.param);
                             // Cuts the five characters of ".json"; hyphens then become
                             // underscores, because GoogleTest takes only letters, digits and
                             // underscores in a name. deliver-class0-flash.json becomes
                             // deliver_class0_flash. Two files that differ only in those
                             // characters would clash.
                             name.chop(5);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

TEST(MmSmsMapping, SmsObjectsOfOtherKindsAreNotFiled) {
    MmSms sms;
    sms.state = MmSms::kReceived;
    sms.pduType = 32; // a CDMA message
    // Unreadable and not NotListed: a retrieval reports such a message as a failure and leaves it
    // on the phone, while an unlisted one is passed over.
    EXPECT_EQ(MapMmSms(sms, NoLookup, kNow).use, MmMapped::Use::Unreadable);
    EXPECT_FALSE(MapMmSms(sms, NoLookup, kNow).decode.ok);
    sms.pduType = MmSms::kSubmit;
    // Three states with two storages make six pairs, and only kSent with storage 2 gives a record.
    for (const uint state : {MmSms::kUnknownState, MmSms::kSending, MmSms::kSent}) {
        sms.state = state;
        sms.storage = 0; // made through ModemManager, in no memory
        EXPECT_EQ(MapMmSms(sms, NoLookup, kNow).use, MmMapped::Use::NotListed) << state;
        sms.storage = 2; // stored in the phone: the phone's own
        EXPECT_EQ(MapMmSms(sms, NoLookup, kNow).use,
                  state == MmSms::kSent ? MmMapped::Use::Record : MmMapped::Use::NotListed)
            << state;
    }
}

TEST(MmTimeStamp, ReadsTheFormsModemManagerWrites) {
    // fields holds the date and time as written, with a two-digit year, and utc the same moment
    // with the offset taken off. 01:00:00-03:30 gives 010000 in fields and 04:30:00 in utc.
    struct Row {
        const char* text;
        bool ok;
        const char* fields; // yy mm dd hh mm ss
        const char* utc;
    } rows[] = {
        {"2027-01-02T10:31:07+07:00", true, "270102103107", "2027-01-02T03:31:07Z"},
        {"2027-01-02T10:31:07+0700", true, "270102103107", "2027-01-02T03:31:07Z"},
        {"2027-01-02T10:31:07+07", true, "270102103107", "2027-01-02T03:31:07Z"},
        {"2027-01-02T01:00:00-03:30", true, "270102010000", "2027-01-02T04:30:00Z"},
        {"2027-01-02T10:31:07Z", true, "270102103107", "2027-01-02T10:31:07Z"},
        {"2027-01-02T10:31:07.250+00:00", true, "270102103107", "2027-01-02T10:31:07Z"},
        {"", false, "", ""},
        {"2027-13-02T10:31:07+07:00", false, "", ""},
        {"yesterday", false, "", ""},
    };
    for (const Row& row : rows) {
        MmTimeStamp t;
        ASSERT_EQ(MmTimeStamp::Parse(QString::fromLatin1(row.text), t), row.ok) << row.text;
        // After a refused text the contents of t are not looked at; the return value is the whole
        // result.
        if (!row.ok) {
            continue;
        }
        // Each part must keep its leading zero: 27, 01, 02, 10, 31 and 07 join to 270102103107,
        // and a dropped zero would shorten the string.
        EXPECT_EQ(t.year + t.month + t.day + t.hour + t.minute + t.second,
                  QLatin1String(row.fields))
            << row.text;
        // The row with .250 expects a whole second, so a fraction must not reach utc.
        EXPECT_EQ(t.utc, QDateTime::fromString(QString::fromLatin1(row.utc), Qt::ISODate))
            << row.text;
    }
}

} // namespace
