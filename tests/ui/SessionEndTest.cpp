// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "compose/CDlgComposeSms.h"
#include "main/CommandIds.h"
#include "profile/StoreLock.h"
#include "settings/CRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

bool HasWindowGeometry(const DataPaths& paths) {
    CRegistry reg(CSetting(paths).RegistryFile());
    return reg.Open(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\WindowPos"),
                    false) &&
           reg.ValueExists(QStringLiteral("Geometry"));
}

struct EndCase {
    const char* name;
    std::function<void()> end;
    int quits; // the program is told to quit (it does so itself when quitting already)
};

class SessionEnd : public UiTest, public ::testing::WithParamInterface<EndCase> {
protected:
    // The program with its real dialogs; the end of the program is only counted.
    void StartWithDialogs() {
        Settings().SetIsShowSplash(0);
        app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes);
        app->SetQuit([this] { ++quits; });
        ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running);
        Frame()->resize(900, 640);
        QApplication::processEvents();
    }
    int quits = 0;
};

// SIGTERM and the end of the desktop session end the program as Exit does, with nobody to
// answer: the open compose dialog's text goes to Drafts, then the read marks and the layout are
// saved; the draft is there at the next start.
TEST_P(SessionEnd, KeepsTheOpenDraftTheReadMarksAndTheLayout) {
    SeedStore({UiSms(Folder::Inbox(), "Ann", "first", "20"),
               UiSms(Folder::Inbox(), "Budi", "second", "21")});
    StartWithDialogs();
    ASSERT_EQ(List()->model()->rowCount(), 2);
    ClickRow(0);
    const QString read = Text(0);
    for (const CSMS& r : OnDisk()) {
        ASSERT_EQ(r.m_bRead, 0) << "the read mark was saved before the end: nothing to show";
    }
    ASSERT_FALSE(HasWindowGeometry(profile.Paths()));

    bool typed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* compose = qobject_cast<CDlgComposeSms*>(QApplication::activeModalWidget());
        if (!compose || typed) {
            return;
        }
        typed = true;
        compose->findChild<QLineEdit*>(QStringLiteral("m_edtTo"))
            ->setText(QStringLiteral("0812555"));
        compose->findChild<QPlainTextEdit*>(QStringLiteral("m_edtMessage"))
            ->setPlainText(QStringLiteral("left open at the end"));
        GetParam().end();
    });
    poll.start(20);
    // Should the end not close the dialog, it is closed without a draft.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->done(QDialog::Rejected);
        }
    });
    giveUp.start(15000);
    boxes.defaultAnswer = MsgAnswer::No;
    Frame()->RunCommand(CommandId::NewMessage);
    ASSERT_TRUE(typed);
    EXPECT_EQ(quits, GetParam().quits);
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_TRUE(HasWindowGeometry(profile.Paths()));
    int drafts = 0;
    for (const CSMS& r : OnDisk()) {
        if (r.m_strText == read) {
            EXPECT_EQ(r.m_bRead, 1);
        }
        if (r.IsInFolder(Folder::Drafts())) {
            ++drafts;
            EXPECT_EQ(r.m_strText, QStringLiteral("left open at the end"));
            EXPECT_EQ(r.m_strToNumber, QStringLiteral("0812555"));
        }
    }
    EXPECT_EQ(drafts, 1);
    EXPECT_EQ(boxes.boxes.size(), 0) << boxes.BoxTexts().join(" / ").toStdString();

    app.reset();
    Start();
    View()->OpenFolderTab(Folder::Drafts());
    QApplication::processEvents();
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Text(0), QStringLiteral("left open at the end"));
}

const EndCase kEnds[] = {
    {"Sigterm",
     [] {
         struct sigaction current = {};
         ::sigaction(SIGTERM, nullptr, &current);
         // Without a handler the signal would end the test program itself.
         if (current.sa_handler == SIG_DFL) {
             ADD_FAILURE() << "SIGTERM is not handled";
             return;
         }
         ::raise(SIGTERM);
     },
     1},
    {"EndOfTheProgram",
     [] { QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Ends, SessionEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// The real program, sent SIGTERM while another program holds the store: it cannot save, so it
// writes the rescue copy beside the store, says so in its log (stderr), keeps its layout and
// ends normally.
TEST(SessionEndProcess, SigtermWhileTheStoreIsHeldWritesARescueCopy) {
    TempProfile profile;
    {
        RecordingUserInterface quiet;
        CMarvosa_smsDoc doc(profile.Paths(), quiet);
        doc.AddRecord(UiSms(Folder::Inbox(), "Ann", "kept in the rescue"));
        ASSERT_TRUE(doc.SaveStore());
    }
    CSetting(profile.Paths()).SetIsShowSplash(0);
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gui.setProcessEnvironment(env);
    gui.start(QStringLiteral(MRSMS_GUI_BIN), {QStringLiteral("--data-dir"), profile.Dir(),
                                              QStringLiteral("--device"), QStringLiteral("demo:")});
    ASSERT_TRUE(gui.waitForStarted(10000));
    // Up once it listens for second starts and has read the store (which follows at once).
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(profile.Paths().File(QStringLiteral("mrsms.socket"))) &&
           t.elapsed() < 20000) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFileInfo::exists(profile.Paths().File(QStringLiteral("mrsms.socket"))))
        << gui.readAllStandardError().toStdString();
    QThread::msleep(1500);
    StoreLock held(profile.Paths(), QStringLiteral("test"));
    ASSERT_TRUE(held.Acquire(5000).Held());

    ASSERT_EQ(::kill(pid_t(gui.processId()), SIGTERM), 0);
    ASSERT_TRUE(gui.waitForFinished(30000));
    const QString log = QString::fromLocal8Bit(gui.readAllStandardError());
    EXPECT_EQ(gui.exitStatus(), QProcess::NormalExit) << log.toStdString();
    EXPECT_EQ(gui.exitCode(), 0) << log.toStdString();
    held.Release();

    const QStringList rescues =
        QDir(profile.Dir()).entryList({QStringLiteral("MarvosaSms.dat.rescue-*")});
    ASSERT_EQ(rescues.size(), 1) << log.toStdString();
    const QString rescue = QDir(profile.Dir()).filePath(rescues.first());
    EXPECT_TRUE(log.contains(rescue)) << log.toStdString();
    RecordingUserInterface quiet;
    CMarvosa_smsDoc copy(profile.Paths(), quiet);
    copy.m_strStorePath = rescue;
    ASSERT_TRUE(copy.LoadStore());
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Records().front().m_strText, QStringLiteral("kept in the rescue"));
    EXPECT_TRUE(HasWindowGeometry(profile.Paths()));
}

} // namespace
