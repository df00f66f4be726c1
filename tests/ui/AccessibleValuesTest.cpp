// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"
#include "contacts/CDlgSyncContact.h"
#include "settings/CCePropertySheet.h"
#include "transfer/CDlgImport.h"

#include <QAccessible>
#include <QLabel>

// A label that shows a value (a count, a status) is read by that value, and says what it is in
// its description.
namespace {

// Asks Qt's accessibility interface what a screen reader would say for the labels that show
// changing values. Read fetches one text of a widget, the name unless told otherwise. The test
// compares name and description on the main window first, then on the compose dialog, the phone
// book sync and the import, changing label texts on the way to show that the name follows them.
QString Read(QWidget* w, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QStringLiteral("(no interface)");
}

class AccessibleValues : public UiTest {};

TEST_F(AccessibleValues, CountersAndStatusLinesReadTheirValue) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "one"), UiSms(Folder::Inbox(), "Bob", "two", "20"),
               UiSms(Folder::Inbox(), "Cy", "three", "19", "10", 1)});
    Start();
    // Values are QStrings because two of them are taken from the running window; the total is
    // fixed at 3, the number of records seeded above.
    const struct {
        const char* name;
        QString value;
        const char* what;
    } main[] = {
        {"m_lblIntJumPesanBaru", QString::number(View()->NewCount()), "New messages"},
        {"m_lblIntJumPesanTotal", QStringLiteral("3"), "Messages listed"},
        {"m_lblTulisanLog", View()->StatusLine()->text(), "Status"},
    };
    for (const auto& c : main) {
        auto* label = Find<QLabel>(QString::fromLatin1(c.name));
        EXPECT_EQ(Read(label), c.value) << c.name;
        EXPECT_EQ(Read(label, QAccessible::Description), QString::fromLatin1(c.what)) << c.name;
    }
    // Read once more after a change, so a name set only when the window was built would fail here.
    View()->SetStatus(QStringLiteral("receiving SMS 2/5"));
    EXPECT_EQ(Read(View()->StatusLine()), QStringLiteral("receiving SMS 2/5"));

    CDlgComposeSms compose(Session(), QStringLiteral("Baru"), nullptr, false, false, false,
                           Frame());
    compose.show();
    auto* counter = compose.findChild<QLabel*>(QStringLiteral("m_strCounter"));
    QTest::keyClicks(compose.findChild<QWidget*>(QStringLiteral("m_edtMessage")),
                     QStringLiteral("hello"));
    // Five characters typed out of the 160 that one GSM part holds leave 155.
    EXPECT_EQ(Read(counter), QStringLiteral("5/1 SMS, GSM, 155 left"));
    EXPECT_EQ(Read(counter, QAccessible::Description), QStringLiteral("Characters and parts"));
    auto* status = compose.findChild<QLabel*>(QStringLiteral("m_lblStatus"));
    // The text is set by hand, so no send has to run for the label to change.
    status->setText(QStringLiteral("sending SMS"));
    EXPECT_EQ(Read(status), QStringLiteral("sending SMS"));
    EXPECT_EQ(Read(status, QAccessible::Description), QStringLiteral("Send status"));

    // The progress lines of the phone book sync and the import.
    auto sync = CDlgSyncContact::NewSheet(Session(), Frame());
    sync->show();
    CDlgImport importer(Session(), Frame());
    importer.show();
    const struct {
        QLabel* label;
        const char* what;
    } progress[] = {
        {sync->findChild<QLabel*>(QStringLiteral("m_strStatus")), "Sync status"},
        {importer.findChild<QLabel*>(QStringLiteral("m_lblProgress")), "Import progress"},
    };
    for (const auto& p : progress) {
        // Stops the test on a missing label, since the next line calls through the pointer.
        ASSERT_NE(p.label, nullptr) << p.what;
        p.label->setText(QStringLiteral("line 12/40"));
        EXPECT_EQ(Read(p.label), QStringLiteral("line 12/40")) << p.what;
        EXPECT_EQ(Read(p.label, QAccessible::Description), QString::fromLatin1(p.what));
    }
}

} // namespace
