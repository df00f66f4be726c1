// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "main/CommandIds.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <map>

namespace {

// Catches what the program asks the desktop's browser to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened.append(url); }
};

class Help : public UiTest {
protected:
    static QString HelpPage() {
        QFile page(QStringLiteral(MRSMS_TEST_DATA "/../../res/help/index.html"));
        EXPECT_TRUE(page.open(QIODevice::ReadOnly));
        return QString::fromUtf8(page.readAll());
    }
};

// What a window offers by name: its menu paths ("Tools > Settings"), its pages, the names of
// its buttons and check boxes. Pages are windows of their own as well, so that the help can
// say which page holds a control.
struct Offered {
    QSet<QString> menus, pages, buttons, checks;
};

QString Plain(QString text) {
    return text.remove(QLatin1Char('&')).simplified();
}

void AddMenu(QMenu* menu, const QString& path, Offered& into) {
    into.menus.insert(path);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        const QString item = path + QStringLiteral(" > ") + Plain(a->text());
        if (a->menu()) {
            AddMenu(a->menu(), item, into);
        } else {
            into.menus.insert(item);
        }
    }
}

void AddControls(QWidget* w, Offered& into) {
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->menu()) {
                AddMenu(a->menu(), Plain(a->text()), into);
            }
        }
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        QSet<QString>& names =
            b->isCheckable() && b->inherits("QCheckBox") ? into.checks : into.buttons;
        for (const QString& name : {b->text(), b->toolTip(), b->accessibleName()}) {
            if (!Plain(name).isEmpty()) {
                names.insert(Plain(name));
            }
        }
    }
}

// Every page of the window's sheets is shown once (pages build their controls when first shown).
void Harvest(QWidget* window, std::map<QString, Offered>& offered) {
    Offered& own = offered[window->windowTitle()];
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QString title = Plain(tabs->tabText(i));
            own.pages.insert(title);
            AddControls(tabs->widget(i), offered[title]);
        }
    }
    AddControls(window, own);
}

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

// The help names menu items, pages, dialogs, buttons and check boxes as the program shows them
// (marked up by kind); each must be found in the real window and dialogs, or in the one the
// help says holds it (data-in: a window or page title).
TEST_F(Help, EveryMenuItemPageAndDialogItNamesIsInTheProgram) {
    Settings().SetIsShowSplash(0);
    boxes.defaultAnswer = MsgAnswer::No;
    app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes);
    ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running);
    QApplication::processEvents();

    std::map<QString, Offered> offered;
    Harvest(Frame(), offered);
    const QString mainWindow = Frame()->windowTitle();
    using namespace CommandId;
    for (int command : {int(CommandId::Settings), int(SmsOptions), int(Sounds), int(SearchSms),
                        int(CommandId::Dialer), int(NewMessage), int(SyncPhoneBook), int(ImportSms),
                        int(ExportSms)}) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                poll.stop();
                Harvest(dialog, offered);
                qobject_cast<QDialog*>(dialog)->reject();
            }
        });
        poll.start(20);
        Frame()->RunCommand(command);
        EXPECT_FALSE(poll.isActive()) << "command " << command << " opened no dialog";
    }

    const QString html = HelpPage();
    QRegularExpression mark(
        QStringLiteral("<(b|th) class=\"(\\w+)\"(?: data-in=\"([^\"]*)\")?>(.*?)</\\1>"),
        QRegularExpression::DotMatchesEverythingOption);
    std::map<QString, int> kinds;
    for (auto m = mark.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        const QString kind = found.captured(2);
        const QString in = found.captured(3);
        const QString name = found.captured(4)
                                 .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                 .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                                 .simplified();
        ++kinds[kind];
        bool there = false;
        for (const auto& [title, what] : offered) {
            if (kind == QLatin1String("menu")) {
                there |= title == (in.isEmpty() ? mainWindow : in) && what.menus.contains(name);
            } else if (kind == QLatin1String("dialog")) {
                there |= title == name;
            } else if (in.isEmpty() || title == in) {
                const QSet<QString>& names = kind == QLatin1String("page")    ? what.pages
                                             : kind == QLatin1String("check") ? what.checks
                                                                              : what.buttons;
                there |= names.contains(name);
            }
        }
        EXPECT_TRUE(there) << kind.toStdString() << " \"" << name.toStdString() << "\""
                           << (in.isEmpty() ? "" : " in " + in.toStdString());
    }
    for (const char* kind : {"menu", "page", "dialog", "button", "check"}) {
        EXPECT_GT(kinds[kind], 0) << "the help marks no " << kind;
    }
}

// The way back in after a forgotten password, as the help gives it, is the settings file's own
// line, and following it switches the lock off.
TEST_F(Help, TheWayInAfterAForgottenPasswordIsTheSettingsFilesOwnLine) {
    const QString html = HelpPage();
    const QRegularExpression on(QStringLiteral("<pre>(\"IsActivePass\"=dword:00000001)</pre>"));
    const QRegularExpression off(QStringLiteral("<code>(\"IsActivePass\"=dword:00000000)</code>"));
    const QRegularExpression section(QStringLiteral("<code>(\\[HKEY_[^<]*\\Setting\\])</code>"));
    ASSERT_TRUE(on.match(html).hasMatch() && off.match(html).hasMatch() &&
                section.match(html).hasMatch());
    Settings().SetIsActivePass(1);
    const QString path = profile.Paths().RegistryPath();
    QString text;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    const QString sectionLine = section.match(html).captured(1);
    ASSERT_TRUE(text.contains(sectionLine + QStringLiteral("\r\n"))) << sectionLine.toStdString();
    const qsizetype at = text.indexOf(sectionLine);
    const qsizetype line = text.indexOf(on.match(html).captured(1), at);
    ASSERT_GT(line, at) << "the lock's line is not in its section";
    const qsizetype next = text.indexOf(QStringLiteral("\r\n["), at + 1);
    EXPECT_TRUE(next < 0 || line < next) << "the lock's line is not in its section";
    text.replace(on.match(html).captured(1), off.match(html).captured(1));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    EXPECT_EQ(Settings().GetIsActivePass(), 0);
}

} // namespace

#include "HelpTest.moc"
