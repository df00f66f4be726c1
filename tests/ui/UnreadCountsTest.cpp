// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "desktop/DesktopNotifier.h"

#include <QToolButton>

namespace {

// Takes the three tab captions, the window title and the tray tool tip as one snapshot and
// compares it with literal texts after each step that changes what is unread. The test drives the
// window by clicks and the store by direct calls. After a direct call it lets pending events run
// before it compares, so that the window can catch up. The step's name is printed with each
// mismatch.
class UnreadCounts : public UiTest {
protected:
    struct Shown {
        QString inbox, sent, outbox, title, tip;
    };
    Shown Now() {
        return {Find<QToolButton>("m_chkInbox")->text(), Find<QToolButton>("m_chkSent")->text(),
                Find<QToolButton>("m_chkOutbox")->text(), Frame()->windowTitle(),
                Session().Notifier().ToolTip()};
    }
    void Expect(const Shown& want, const char* when) {
        const Shown now = Now();
        EXPECT_EQ(now.inbox, want.inbox) << when;
        EXPECT_EQ(now.sent, want.sent) << when;
        EXPECT_EQ(now.outbox, want.outbox) << when;
        EXPECT_EQ(now.title, want.title) << when;
        EXPECT_EQ(now.tip, want.tip) << when;
    }
    // Finds the first record with exactly this text, or gives 0 when there is none; the test's
    // texts are all different, so one is enough to name a record.
    RecordId IdOf(const QString& text) {
        for (const CSMS& r : Session().Store().Records()) {
            if (r.m_strText == text) {
                return r.m_nId;
            }
        }
        return 0;
    }
};

// The tabs, the title and the tray icon's tool tip follow what is read, what comes and what
// goes; Outbox and Drafts have no unread marks and so no count.
TEST_F(UnreadCounts, TabsTitleAndTrayFollowReadingArrivalsAndDeletes) {
    SeedStore({UiSms("Inbox", "Ann", "one", "18"), UiSms("Inbox", "Bob", "two", "19"),
               UiSms("Inbox", "Cy", "three", "20"), UiSms("Sent", "", "found on the phone", "20"),
               UiSms("Outbox", "", "queued")});
    Start();
    // Opening the Inbox read its newest message.
    Expect({"Inbox (2)", "Sent (1)", "Outbox", "Marvosa SMS (2)", "Marvosa SMS: 2 unread messages"},
           "at start");
    ClickRow(1);
    Expect({"Inbox (1)", "Sent (1)", "Outbox", "Marvosa SMS (1)", "Marvosa SMS: 1 unread message"},
           "after reading one");
    Session().Store().AddRecord(UiSms("Inbox", "Dewi", "four", "21"));
    QApplication::processEvents();
    Expect({"Inbox (2)", "Sent (1)", "Outbox", "Marvosa SMS (2)", "Marvosa SMS: 2 unread messages"},
           "after one came");
    // By now "two" and "three" are read, so these are the two unread ones: the count goes from 2
    // to 0 and the brackets disappear.
    ASSERT_TRUE(Session().Store().RemoveRecord(IdOf(QStringLiteral("four"))));
    ASSERT_TRUE(Session().Store().RemoveRecord(IdOf(QStringLiteral("one"))));
    QApplication::processEvents();
    Expect({"Inbox", "Sent (1)", "Outbox", "Marvosa SMS", "Marvosa SMS"}, "after deletes");
    QTest::mouseClick(Find<QToolButton>("m_chkSent"), Qt::LeftButton);
    Expect({"Inbox", "Sent", "Outbox", "Marvosa SMS", "Marvosa SMS"}, "after opening Sent");
    EXPECT_EQ(Find<QToolButton>("m_chkInbox")->accessibleName(), QStringLiteral("Inbox"));
}

} // namespace
