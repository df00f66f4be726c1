// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "app/TextTemplates.h"
#include "compose/CDlgMyText.h"
#include "compose/CDlgQuickReply.h"
#include "compose/TemplateSheets.h"
#include "desktop/WindowUserInterface.h"
#include "main/CommandIds.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Tests the text template pages, the quick reply dialog and the quick reply command against list
// files in a temporary profile. Each test calls Start before it builds a sheet or dialog, since
// these take the running session and its frame; a font size or seeded messages are put in place
// before Start. The widgets are found by object name and driven by clicks and keys. Results are
// then read from the list widget, from the stored file, or from the dialog's result and Chosen.
class TemplatePage : public UiTest {
protected:
    QString MyTextPath() const { return profile.Paths().MyTextPath(); }
    QString QuickReplyPath() const { return profile.Paths().QuickReplyPath(); }
    QStringList Items(QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            out.append(list->item(i)->text());
        }
        return out;
    }
};

// Add puts a new text first, refuses one that begins a listed text, and the sheet writes the
// list when it closes; a list emptied completely is a file of only the byte-order mark.
TEST_F(TemplatePage, AddEditDeleteAndTheSheetWritesTheList) {
    Start();
    auto sheet = TemplateSheets::NewMyTextSheet(Session(), Frame());
    auto* page = sheet->findChild<CDlgMyText*>();
    ASSERT_NE(page, nullptr);
    QStringList typed{QStringLiteral("Hi"), QStringLiteral("Zebra crossing"),
                      QStringLiteral("Zebra!")};
    // Stands in for the text prompt. Each call takes the next entry of typed, so the order is
    // first Add, second Add, Edit; a fourth call would find the list empty. Returning true means
    // the text was accepted.
    page->SetTextEditor([&typed](QWidget*, QString& text) {
        text = typed.takeFirst();
        return true;
    });
    sheet->show();
    QApplication::processEvents();
    auto* list = sheet->findChild<QListWidget*>("m_lstText");
    ASSERT_EQ(list->count(), 25) << "the defaults, made on first use";
    auto* add = sheet->findChild<QPushButton*>("btnAdd");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(list->count(), 25) << "Hi begins \"Hi, how are you.\"";
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Zebra crossing")) << "added first";
    // Edit works on the current row, so the text just added at row 0 is made current first.
    list->setCurrentRow(0);
    QTest::mouseClick(sheet->findChild<QPushButton*>("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Zebra!"));
    // The close must come before the read, as it is what writes the file. The 25 defaults and one
    // added text make 26: the edit replaced its row and added none.
    sheet->close();
    QStringList stored = CTextTemplates::ReadTextList(MyTextPath());
    EXPECT_EQ(stored.size(), 26);
    EXPECT_TRUE(stored.contains(QStringLiteral("Zebra!")));

    auto again = TemplateSheets::NewMyTextSheet(Session(), Frame());
    again->show();
    QApplication::processEvents();
    // The first sheet still exists, so the list is looked up again in the new one. The text that
    // stood at row 0 there is now expected in the last row.
    list = again->findChild<QListWidget*>("m_lstText");
    EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("Zebra!"))
        << "in its sorted place once opened again";
    list->selectAll();
    QTest::mouseClick(again->findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    again->close();
    QFile f(MyTextPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The length is given and the whole file compared, so a line end or any other byte after the
    // mark would fail.
    EXPECT_EQ(f.readAll(), QByteArray("\xFF\xFE", 2));
}

// The options sheet (the toolbar's command) carries both template pages.
TEST_F(TemplatePage, OptionsSheetHasBothTemplatePages) {
    Start();
    auto sheet = TemplateSheets::NewSmsOptionsSheet(Session(), Frame());
    QStringList titles;
    for (int i = 0; i < sheet->Tabs()->count(); ++i) {
        titles.append(sheet->Tabs()->tabText(i));
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("MyText")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Quick Reply")));
    Frame()->RunCommand(CommandId::SmsOptions);
    EXPECT_EQ(dialogs.smsOptionsShown, 1);
}

// One click on a reply chooses it; a click beside the replies (on the dialog, or below the last
// one) ends nothing, as it would send a paid SMS by a slip.
TEST_F(TemplatePage, QuickReplyChoosesWithOneClickOnAReplyOnly) {
    Start();
    {
        CDlgQuickReply d(QuickReplyPath(), Session().Ui(), Frame());
        // The fixed size leaves blank space under the five replies. The assertion on lastRow makes
        // sure of it, as the click 10 pixels below the last row must still fall inside the
        // viewport.
        d.resize(380, 400);
        d.show();
        auto* list = d.findChild<QListWidget*>("m_lstReply");
        ASSERT_EQ(list->count(), 5);
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(3, 3));
        const QRect lastRow = list->visualItemRect(list->item(4));
        ASSERT_LT(lastRow.bottom() + 10, list->viewport()->height());
        // Item rectangles are in viewport coordinates, so the click is sent to the viewport and
        // not to the list around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(lastRow.center().x(), lastRow.bottom() + 10));
        EXPECT_TRUE(d.isVisible()) << "a click beside the replies sent one";
        // 0 is also the value of QDialog::Rejected, so it is the visibility check above that shows
        // the dialog has not ended.
        EXPECT_EQ(d.result(), 0);
        const QRect r = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Chosen(), list->item(2)->text());
    }
    // An existing list with no entries must stay empty, unlike a missing file, which gets the
    // defaults.
    ASSERT_TRUE(CTextTemplates::WriteTextList(QuickReplyPath(), {}));
    {
        CDlgQuickReply d(QuickReplyPath(), Session().Ui(), Frame());
        d.show();
        EXPECT_EQ(d.findChild<QListWidget*>("m_lstReply")->count(), 0) << "no defaults again";
        // Accepts with no reply to select: Chosen has to give an empty text even though the result
        // is Accepted.
        d.accept();
        EXPECT_TRUE(d.Chosen().isEmpty());
    }
}

// The first reply is selected on opening: Return or OK takes the selected one, Escape or
// Cancel ends without a choice.
TEST_F(TemplatePage, QuickReplyReturnAndOkTakeTheSelectedReply) {
    Start();
    // Rows count from the first reply, selected on opening: "Down, Down, OK" moves from 0 to 2 and
    // expects row 2.
    const struct {
        const char* name;
        QList<Qt::Key> keys;
        const char* button; // clicked after the keys, if any
        int result;
        int row; // the reply chosen; -1: none expected
    } cases[] = {
        {"Return", {Qt::Key_Return}, nullptr, QDialog::Accepted, 0},
        {"Down, Return", {Qt::Key_Down, Qt::Key_Return}, nullptr, QDialog::Accepted, 1},
        {"OK", {}, "OK", QDialog::Accepted, 0},
        {"Down, Down, OK", {Qt::Key_Down, Qt::Key_Down}, "OK", QDialog::Accepted, 2},
        {"Escape", {Qt::Key_Escape}, nullptr, QDialog::Rejected, -1},
        {"Cancel", {}, "Cancel", QDialog::Rejected, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgQuickReply d(QuickReplyPath(), Session().Ui(), Frame());
        d.show();
        QApplication::processEvents();
        auto* list = d.findChild<QListWidget*>("m_lstReply");
        ASSERT_EQ(list->currentRow(), 0);
        for (Qt::Key key : c.keys) {
            // Each key goes to the widget that has the focus at that moment, as a real key press
            // would, or to the list if none has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, key);
        }
        if (c.button) {
            QPushButton* button = nullptr;
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                // Button texts may hold a mnemonic mark, so "&OK" has to match "OK". text()
                // returns a copy, and the button keeps its own.
                if (b->text().remove('&') == QLatin1String(c.button)) {
                    button = b;
                }
            }
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Needed for Escape and Cancel above all: their result equals that of a dialog still open.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.result);
        if (c.row >= 0) {
            EXPECT_EQ(d.Chosen(), list->item(c.row)->text());
        }
    }
}

// The template pages take the list font chosen on the Font page.
TEST_F(TemplatePage, PagesUseTheListFont) {
    Settings().SetFontSize(19);
    Start();
    auto sheet = TemplateSheets::NewSmsOptionsSheet(Session(), Frame());
    for (const char* kind : {"MyText", "QuickReply"}) {
        // Both pages are of the same class, so only the object name, such as
        // CDlgMyText_QuickReply, tells them apart.
        auto* page = sheet->findChild<CDlgMyText*>(QStringLiteral("CDlgMyText_") + kind);
        ASSERT_NE(page, nullptr) << kind;
        EXPECT_EQ(page->findChild<QListWidget*>("m_lstText")->font().pointSize(), 19) << kind;
    }
}

// Quick Reply with nothing chosen sends nothing: no operation starts.
TEST_F(TemplatePage, AnEmptyQuickReplySendsNothing) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "call me")});
    Start();
    ClickRow(0);
    // The dialog counts as accepted but brings no text, which is a different case from cancelling
    // it.
    dialogs.quickReplyText = QString();
    dialogs.quickReplyChosen = true;
    Q_EMIT View()->commandRequested(CommandId::QuickReply);
    EXPECT_FALSE(Session().Worker().IsBusy());
    int sent = 0;
    for (const CSMS& r : Session().Store().Records()) {
        // Adds 1 for each record outside the Inbox. The only seeded message is in it, so a reply
        // put in another folder would show.
        sent += !r.IsInFolder(Folder::Inbox());
    }
    EXPECT_EQ(sent, 0);

    dialogs.quickReplyText = QStringLiteral("later"); // the same command with a text does start
    Q_EMIT View()->commandRequested(CommandId::QuickReply);
    EXPECT_TRUE(Session().Worker().IsBusy());
    // Lets the started operation finish before the fixture is taken down.
    EXPECT_TRUE(WaitIdle());
}

} // namespace
