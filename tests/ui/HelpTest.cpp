#include "UiFixture.h"
#include "main/CommandIds.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Catches what the program asks the desktop's browser to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened.append(url); }
};

class Help : public UiTest {};

// From the build tree the help is the sources' one; it opens at its main contents, which the
// page has, with a section for each subject.
TEST_F(Help, OpensTheHelpAtItsMainContents) {
    Start();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    Frame()->RunCommand(CommandId::Help);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1);
    const QUrl url = catcher.opened.first();
    EXPECT_EQ(url.fragment(), QStringLiteral("Main_Contents"));
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toString().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"Main_Contents\"")));
    for (const char* subject :
         {"Bluetooth", "USB", "ser2net", "Inbox", "Writing and sending", "Contacts", "Templates",
          "Import and export", "The options", "The command line"})
        EXPECT_TRUE(html.contains(QLatin1String(subject))) << subject;
    // Every link inside the page leads to a section it has.
    QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto m = link.globalMatch(html); m.hasNext();) {
        const QString anchor = m.next().captured(1);
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"") + anchor + QLatin1Char('"')))
            << anchor.toStdString();
    }
}

} // namespace

#include "HelpTest.moc"
