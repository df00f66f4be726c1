// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "app/StoreObserver.h"
#include "main/ListOrder.h"
#include "main/MirrorRow.h"
#include "main/RecordMirror.h"
#include "main/SmsListModel.h"
#include "main/SmsListRules.h"

#include <QRandomGenerator>

namespace {

// Pieces of texts that fold differently: ASCII of both cases, Latin-1 and Greek letters with
// their final and special forms, a dotted capital I, a ligature and a letter beyond the BMP.
QString RandomText(QRandomGenerator& rng) {
    static const QStringList pieces = {
        QStringLiteral("a"),          QStringLiteral("A"),          QStringLiteral("b"),
        QStringLiteral("Z"),          QStringLiteral("0"),          QStringLiteral(" "),
        QStringLiteral("+62"),        QStringLiteral("_"),          QStringLiteral("é"),
        QStringLiteral("É"),          QStringLiteral("ß"),          QStringLiteral("ẞ"),
        QStringLiteral("Σ"),          QStringLiteral("σ"),          QStringLiteral("ς"),
        QStringLiteral("İ"),          QStringLiteral("ı"),          QStringLiteral("ﬀ"),
        QStringLiteral("\U00010400"), QStringLiteral("\U00010428"), QStringLiteral("µ"),
        QStringLiteral("μ"),
    };
    QString s;
    const int n = rng.bounded(5);
    for (int i = 0; i < n; ++i) {
        s += pieces[rng.bounded(pieces.size())];
    }
    return s;
}

// Two-digit fields; with odd, now and then one the packed times cannot take.
QString RandomField(QRandomGenerator& rng, bool odd) {
    if (odd && rng.bounded(40) == 0) {
        static const QStringList fields = {QString(), QStringLiteral("9"), QStringLiteral("1a"),
                                           QStringLiteral("123")};
        return fields[rng.bounded(fields.size())];
    }
    return QStringLiteral("%1").arg(rng.bounded(3) * 10 + rng.bounded(3), 2, 10, QLatin1Char('0'));
}

CSMS RandomRecord(QRandomGenerator& rng, const QString& folder, RecordId id, bool odd) {
    CSMS r;
    r.m_nId = id;
    QString CSMS::*const fields[] = {&CSMS::m_strYear, &CSMS::m_strMonth,  &CSMS::m_strDay,
                                     &CSMS::m_strHour, &CSMS::m_strMinute, &CSMS::m_strSecond};
    for (QString CSMS::*f : fields) {
        r.*f = RandomField(rng, odd);
    }
    r.m_nLinkSeq = rng.bounded(3);
    r.m_strFrom = RandomText(rng);
    r.m_strToName = RandomText(rng);
    r.m_strText = RandomText(rng);
    r.m_strFolder = folder;
    r.m_bRead = 1;
    return r;
}

// Where the first neighbours out of order under the plain rule are, "" when none are.
std::string Disorder(const SmsListModel& m, int key, const QString& folder) {
    for (int i = 0; i + 1 < m.ItemCount(); ++i) {
        if (SmsListRules::Before(m.Row(i + 1), m.Row(i), key, folder)) {
            const auto shown = [&](const CSMS& r) {
                return (r.m_strFrom + QLatin1Char('|') + r.m_strToName + QLatin1Char('|') +
                        r.m_strText + QLatin1Char('|') + r.m_strYear + r.m_strMonth + r.m_strDay +
                        r.m_strHour + r.m_strMinute + r.m_strSecond)
                    .toStdString();
            };
            return "row " + std::to_string(i) + " " + shown(m.Item(i)) + " before " +
                   shown(m.Item(i + 1));
        }
    }
    return {};
}

// The model sorts with keys it works out once per row; over random rows its order must be one
// the plain rule allows, for every key, after a fill and after rows arrive one by one.
TEST(SmsListSort, TheFastSortAgreesWithThePlainRule) {
    QRandomGenerator rng(20270102);
    for (int round = 0; round < 30; ++round) {
        const QString folder = round % 2 ? Folder::Inbox() : Folder::Outbox();
        const bool odd = round % 3 == 0; // the other rounds take the packed times
        std::list<CSMS> records;
        for (int i = 0; i < 80; ++i) {
            CSMS r = RandomRecord(rng, folder, RecordId(i + 1), odd);
            if (!records.empty() && rng.bounded(3) == 0) {
                // The same second as the one before: the part number decides.
                const CSMS& before = records.back();
                r.m_strYear = before.m_strYear;
                r.m_strMonth = before.m_strMonth;
                r.m_strDay = before.m_strDay;
                r.m_strHour = before.m_strHour;
                r.m_strMinute = before.m_strMinute;
                r.m_strSecond = before.m_strSecond;
            }
            records.push_back(r);
        }
        RecordMirror mirror;
        mirror.Load(records);
        SmsListModel model(mirror);
        SmsListModel::Query q;
        q.folder = folder;
        model.Fill(q);
        for (int key : {1, -1, 2, -2, 3, -3, 4, -4}) {
            model.SetSortKey(key);
            ASSERT_EQ(model.ItemCount(), 80);
            ASSERT_EQ(Disorder(model, key, folder), std::string()) << "key " << key;
        }
        for (int i = 0; i < 10; ++i) {
            StoredRecord s;
            s.id = RecordId(1000 + i);
            s.record = RandomRecord(rng, folder, s.id, odd);
            mirror.Add({s});
        }
        ASSERT_EQ(model.ItemCount(), 90);
        ASSERT_EQ(Disorder(model, -4, folder), std::string()) << "after arrivals";
    }
}

// Texts that fold alike sort together and keep their order (newest first as listed), texts
// that share their first letters by what follows, both ways.
TEST(SmsListSort, TextsThatFoldAlikeKeepTheirOrder) {
    const std::vector<QString> texts = {
        QStringLiteral("bob"),       QStringLiteral("Ann"),      QStringLiteral("ANN"),
        QStringLiteral("ann x"),     QStringLiteral("Bob"),      QStringLiteral("ann"),
        QStringLiteral("Sender 10"), QStringLiteral("Sender 9"), QStringLiteral("\u00C9lan"),
        QStringLiteral("\u00E9lan"),
    };
    EXPECT_EQ(ListOrder::ByText(texts, 3), (std::vector<int>{1, 2, 5, 3, 0, 4, 6, 7, 8, 9}));
    EXPECT_EQ(ListOrder::ByText(texts, -3), (std::vector<int>{8, 9, 7, 6, 0, 4, 3, 1, 2, 5}));
}

} // namespace
