// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include "desktop/DesktopNotifier.h"
#include "main/CommandActions.h"
#include "main/FilterField.h"
#include "main/SmsListModel.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class ListFilter : public UiTest {
protected:
    // Five Inbox messages, newest first: Cy, Budi, Ann, Dewi, Eka (all read).
    void StartWithInbox() {
        CSMS budi = UiSms("Inbox", "Budi", "Meeting moved to nine", "20", "10", 1);
        budi.m_strFromNumber = QStringLiteral("6281555000");
        SeedStore({UiSms("Inbox", "Eka", "lunch?", "17", "10", 1),
                   UiSms("Inbox", "Dewi", "see you at NINE", "18", "10", 1),
                   UiSms("Inbox", "Ann", "nothing new", "19", "10", 1), budi,
                   UiSms("Inbox", "Cy", "call me", "21", "10", 1)});
        Start();
    }
    QLineEdit* Edit() { return Find<QLineEdit>("m_edtFilter"); }
    QLabel* Counts() { return Find<QLabel>("m_lblFiltered"); }
    QStringList Shown() const {
        QStringList texts;
        for (int row = 0; row < List()->model()->rowCount(); ++row) {
            texts.append(Text(row));
        }
        return texts;
    }
    void Type(const QString& text) { QTest::keyClicks(Edit(), text); }
};

// Typing narrows the list at each key across the sender, number and text in any case; a key
// taken back widens it again, and another text replaces the last.
TEST_F(ListFilter, TypingNarrowsTheListAndSaysHowManyOfTheFolderAreLeft) {
    StartWithInbox();
    EXPECT_FALSE(Counts()->isVisible());
    Type(QStringLiteral("nin"));
    EXPECT_EQ(Shown(), (QStringList{"Meeting moved to nine", "see you at NINE"}));
    EXPECT_TRUE(Counts()->isVisible());
    EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: 2 of 5"));
    Type(QStringLiteral("e "));
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: 0 of 5"));
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Shown(), (QStringList{"Meeting moved to nine", "see you at NINE"}));
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Shown(),
              (QStringList{"Meeting moved to nine", "nothing new", "see you at NINE", "lunch?"}));

    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"bUDI", {"Meeting moved to nine"}},   // the sender's name
        {"+62815", {"Meeting moved to nine"}}, // the number as the list shows it
        {"6281234", {"call me", "nothing new", "see you at NINE", "lunch?"}},
        {"LUNCH", {"lunch?"}}, // the text
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        Edit()->selectAll();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Shown(), c.shown) << c.typed;
        EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: %1 of 5").arg(c.shown.size()))
            << c.typed;
    }
}

// The clear button and Escape give the whole folder back; Ctrl+K reaches the field, and
// Ctrl+F still opens the Search dialog.
TEST_F(ListFilter, ClearButtonEscapeAndTheKeysOfTheField) {
    StartWithInbox();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(Edit()->hasFocus());
    Type(QStringLiteral("nine"));
    ASSERT_EQ(List()->model()->rowCount(), 2);
    QToolButton* clear = nullptr;
    for (QToolButton* b : Edit()->findChildren<QToolButton*>()) {
        clear = b->isVisible() ? b : clear;
    }
    ASSERT_NE(clear, nullptr) << "no clear button";
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(Edit()->text(), QString());
    EXPECT_EQ(List()->model()->rowCount(), 5);
    EXPECT_FALSE(Counts()->isVisible());

    Type(QStringLiteral("ann"));
    ASSERT_EQ(List()->model()->rowCount(), 1);
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_EQ(Edit()->text(), QString());
    EXPECT_EQ(List()->model()->rowCount(), 5);
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_TRUE(List()->hasFocus()) << "Escape in an empty field goes back to the list";

    dialogs.searchText = QStringLiteral("call");
    QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Shown(), QStringList{"call me"}) << "Ctrl+F opens the Search dialog";
}

// Every key of the window belongs to one command.
TEST_F(ListFilter, NoTwoCommandsShareAKey) {
    Start();
    QMap<QString, QString> owner;
    for (QAction* a : Frame()->findChildren<QAction*>()) {
        for (const QKeySequence& keys : a->shortcuts()) {
            const QString k = keys.toString();
            EXPECT_FALSE(owner.contains(k))
                << k.toStdString() << ": " << a->objectName().toStdString() << " and "
                << owner.value(k).toStdString();
            owner.insert(k, a->objectName());
        }
    }
    EXPECT_EQ(owner.value(QStringLiteral("Ctrl+K")), QStringLiteral("actFilter"));
}

// The filter keeps the sort and the selected message while it stays listed; a message that
// comes in and holds the text is listed at its sorted place, one that does not only counts.
TEST_F(ListFilter, KeepsTheSortAndSelectionAndFollowsNewMessages) {
    StartWithInbox();
    QTest::mouseClick(List()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(List()->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    ASSERT_EQ(View()->Model()->SortKey(), 4);
    ClickRow(Shown().indexOf(QStringLiteral("see you at NINE")));
    Type(QStringLiteral("o"));
    EXPECT_EQ(Shown(), (QStringList{"Meeting moved to nine", "nothing new", "see you at NINE"}));
    ASSERT_EQ(List()->SelectedCount(), 1);
    EXPECT_EQ(Text(List()->SelectedRow()), QStringLiteral("see you at NINE"));
    EXPECT_EQ(PreviewShown(), QStringLiteral("+6281234567890: see you at NINE"));

    Session().Store().AddRecord(UiSms("Inbox", "Fajar", "nine o'clock then", "22"));
    Session().Store().AddRecord(UiSms("Inbox", "Gita", "yes", "22"));
    QApplication::processEvents();
    EXPECT_EQ(Shown(), (QStringList{"Meeting moved to nine", "nine o'clock then", "nothing new",
                                    "see you at NINE"}));
    EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: 4 of 7"));
    EXPECT_EQ(Text(List()->SelectedRow()), QStringLiteral("see you at NINE"));
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanBaru")->text(), QStringLiteral("2"))
        << "the counters stay the folder's";
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanTotal")->text(), QStringLiteral("7"));

    Type(QStringLiteral("e"));
    EXPECT_EQ(Shown(), QStringList()) << "\"oe\" is in none";
    EXPECT_EQ(List()->SelectedCount(), 0);
    EXPECT_EQ(PreviewShown(), QString());
    Edit()->clear();
    EXPECT_EQ(Shown().size(), 7);
    EXPECT_EQ(Shown().first(), QStringLiteral("call me")) << "still sorted by text";
}

// Another folder is filtered by the same text; a message removed while filtered leaves the
// counts right.
TEST_F(ListFilter, TheTextFiltersEveryFolderShownAndFollowsRemovals) {
    SeedStore({UiSms("Inbox", "Ann", "nine", "20", "10", 1), UiSms("Inbox", "Bob", "ten"),
               UiSms("Sent", "", "nine sent"), UiSms("Sent", "", "other")});
    Start();
    Type(QStringLiteral("nine"));
    ASSERT_EQ(Shown(), QStringList{"nine"});
    QTest::mouseClick(Find<QToolButton>("m_chkSent"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{"nine sent"});
    EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: 1 of 2"));
    const RecordId other = [&] {
        for (const CSMS& r : Session().Store().Records()) {
            if (r.m_strText == QLatin1String("other")) {
                return r.m_nId;
            }
        }
        return RecordId(0);
    }();
    ASSERT_TRUE(Session().Store().RemoveRecord(other));
    QApplication::processEvents();
    EXPECT_EQ(Counts()->text(), QStringLiteral("filtered: 1 of 1"));
    EXPECT_EQ(Find<QLabel>("m_lblIntJumPesanTotal")->text(), QStringLiteral("1"));
}

} // namespace
