// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "main/RecordMirror.h"
#include "main/SmsListModel.h"
#include "main/SmsListRules.h"

namespace {

const QString kFsi = QStringLiteral("\u2068");
const QString kLri = QStringLiteral("\u2066");
const QString kPdi = QStringLiteral("\u2069");

// Each field keeps its own direction: a right-to-left text or an override character inside a
// field ends with it, numbers read left to right with their "+" in front.
TEST(SmsListRulesBidi, EachFieldIsIsolated) {
    CSMS r = UiSms("Inbox", "6281100000", QString());
    const struct {
        const char* name;
        QString text;
        QString cell;
    } rows[] = {
        {"override", QStringLiteral("abc\u202Edef"), kFsi + QStringLiteral("abc\u202Edef") + kPdi},
        {"right to left", QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
         kFsi + QStringLiteral("\u05E9\u05DC\u05D5\u05DD") + kPdi},
        // A stray closing mark would end the isolate early: it is dropped.
        {"stray close", QStringLiteral("a\u2069\u202Eb"), kFsi + QStringLiteral("a\u202Eb") + kPdi},
        // An isolate the text leaves open is closed before the field's own.
        {"left open", QStringLiteral("a\u2067b"), kFsi + QStringLiteral("a\u2067b") + kPdi + kPdi},
    };
    for (const auto& row : rows) {
        r.m_strText = row.text;
        EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColMessage, "Inbox", -1), row.cell)
            << row.name;
        EXPECT_EQ(SmsListRules::PreviewText(Row(r), "Inbox"),
                  kLri + QStringLiteral("+6281234567890") + kPdi + QStringLiteral(": ") + row.cell)
            << row.name;
    }
    r.m_bRead = 0;
    EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColParty, "Inbox", -1),
              QStringLiteral("*") + kLri + QStringLiteral("+6281100000") + kPdi);
    r.m_strFrom = QStringLiteral("\u05D3\u05E0\u05D4");
    EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColParty, "Inbox", -1),
              QStringLiteral("*") + kFsi + QStringLiteral("\u05D3\u05E0\u05D4") + kPdi);
    EXPECT_EQ(SmsListRules::CellText(Row(r), SmsListRules::ColDate, "Inbox", -1),
              kLri + QStringLiteral("21/12") + kPdi);
    // With every field isolated the line has no direction of its own: it stays left to right.
    r.m_strText = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    EXPECT_FALSE(SmsListRules::PreviewText(Row(r), "Inbox").isRightToLeft());
}

// The name column sorts by the name as shown: "+62..." numbers stay together whether or not
// they were stored with their "+". Both the plain rule and the list's own sort.
TEST(SmsListRulesSort, ByTheNameAsShown) {
    const QStringList stored = {"Budi", "6281234567", "0812345678", "+6282345678", "ann"};
    const QStringList shown = {"+6281234567", "+6282345678", "0812345678", "ann", "Budi"};
    std::list<CSMS> records;
    RecordId id = 0;
    for (const QString& from : stored) {
        CSMS r = UiSms("Inbox", from, from, "21", "10", 1);
        r.m_nId = ++id;
        records.push_back(r);
    }
    RecordMirror mirror;
    mirror.Load(records);
    for (const int key : {3, -3}) {
        SmsListModel model(mirror);
        model.SetSortKey(key);
        SmsListModel::Query q;
        q.folder = QStringLiteral("Inbox");
        model.Fill(q);
        QStringList listed;
        for (int i = 0; i < model.ItemCount(); ++i) {
            listed << SmsListRules::PartyName(model.Row(i), q.folder);
        }
        QStringList expected = shown;
        if (key < 0) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(listed, expected) << "key " << key;
        for (int i = 0; i + 1 < model.ItemCount(); ++i) {
            EXPECT_FALSE(SmsListRules::Before(model.Row(i + 1), model.Row(i), key, q.folder))
                << "plain rule, key " << key << " row " << i;
        }
    }
}

} // namespace
