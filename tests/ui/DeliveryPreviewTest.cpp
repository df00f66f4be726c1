// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "link/operations/DeliveryLog.h"

#include <QTimeZone>
#include <QToolButton>

namespace {

class DeliveryPreview : public UiTest {};

// A Sent record's preview says what became of it once a report came; others read as before.
TEST_F(DeliveryPreview, SaysWhenASentMessageWasDeliveredOrWhyNot) {
    SeedStore({UiSms("Sent", "", "went out", "21", "10", 1),
               UiSms("Sent", "", "did not arrive", "22", "10", 1),
               UiSms("Sent", "", "nothing known", "23", "10", 1)});
    const QDateTime delivered(QDate(2026, 12, 21), QTime(3, 31, 7), Qt::UTC);
    DeliveryLog log;
    const auto part = [&](const char* text, const char* day, int status) {
        DeliveryLog::Part p;
        p.stamp = QStringLiteral("2612") + QLatin1String(day) + QStringLiteral("103000");
        p.text = QString::fromLatin1(text);
        p.recipient = QStringLiteral("+6281999");
        p.reference = 9;
        p.sent = delivered.addSecs(-60);
        p.status = status;
        p.reported = delivered;
        return p;
    };
    log.parts = {part("went out", "21", 0x00), part("did not arrive", "22", 0x46)};
    ASSERT_TRUE(log.Save(profile.File(DeliveryLog::FileName()), nullptr));
    Start();
    QTest::mouseClick(Find<QToolButton>("m_chkSent"), Qt::LeftButton);
    ASSERT_EQ(List()->model()->rowCount(), 3);
    const QString when = delivered.toTimeZone(QTimeZone::systemTimeZone())
                             .toString(QStringLiteral("dd/MM HH:mm:ss"));
    const struct {
        const char* text;
        QString preview;
    } rows[] = {
        {"went out", QStringLiteral("+6281999: went out\nDelivered ") + when},
        {"did not arrive",
         QStringLiteral("+6281999: did not arrive\nNot delivered: Permanent error, SC is not "
                        "making any more transfer attempts:SM Validity Period Expired")},
        {"nothing known", QStringLiteral("+6281999: nothing known")},
    };
    for (const auto& r : rows) {
        int row = 0;
        while (row < 3 && Text(row) != QLatin1String(r.text))
            ++row;
        ASSERT_LT(row, 3) << r.text;
        ClickRow(row);
        EXPECT_EQ(PreviewShown(), r.preview) << r.text;
        // The list marks a delivered or failed one and names its state in the tool tip.
        const QModelIndex cell = List()->model()->index(row, 3);
        const QStringList lines = r.preview.split(QLatin1Char('\n'));
        EXPECT_EQ(cell.data(Qt::DecorationRole).isNull(), lines.size() == 1) << r.text;
        EXPECT_EQ(Plain(cell.data(Qt::ToolTipRole).toString()).split(QLatin1Char('\n')).mid(1),
                  lines.mid(1))
            << r.text;
    }
}

} // namespace
