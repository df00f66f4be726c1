// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>

namespace {

class SharedProfile : public UiTest {
protected:
    // mrsms-cli on the same profile, as cron or a script would run it.
    int RunCli(const QStringList& args) {
        QProcess cli;
        cli.start(QStringLiteral(MRSMS_CLI_BIN),
                  QStringList{QStringLiteral("--data-dir"), profile.Dir()} + args);
        // The window keeps running meanwhile: it must not hold the store's lock.
        QElapsedTimer t;
        t.start();
        while (!cli.waitForFinished(20) && t.elapsed() < 60000) {
            QApplication::processEvents();
        }
        m_cliErr = QString::fromLocal8Bit(cli.readAllStandardError());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }
    QString m_cliErr;
};

QStringList TextsOf(const std::list<CSMS>& records) {
    QStringList texts;
    for (const CSMS& r : records) {
        texts << r.m_strText;
    }
    texts.sort();
    return texts;
}

// A profile anyone may write to is not used: the window says so once in a box, then on its
// status line, and shows no messages from it.
TEST_F(SharedProfile, AProfileAnyoneMayWriteToIsNotUsedAndSaidOnce) {
    SeedStore({UiSms("Inbox", "Ann", "planted")});
    Settings().SetIsShowSplash(0);
    ASSERT_TRUE(QFile::setPermissions(profile.Dir(),
                                      QFileInfo(profile.Dir()).permissions() | QFile::WriteOther));
    Start();
    const QString why = "anyone may write to " + profile.Dir();
    QStringList told;
    for (const QString& text : boxes.BoxTexts()) {
        if (text.contains(why)) {
            told.append(text);
        }
    }
    ASSERT_EQ(told.size(), 1) << boxes.BoxTexts().join("; ").toStdString();
    EXPECT_TRUE(told[0].startsWith("The profile is not used")) << told[0].toStdString();
    EXPECT_EQ(View()->StatusLine()->text(), told[0]);
    EXPECT_FALSE(Session().HasStore());
    EXPECT_EQ(List()->model()->rowCount(), 0);
    ASSERT_TRUE(QFile::setPermissions(profile.Dir(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(SharedProfile, ACliRunWhileTheWindowIsOpenLosesNothingOfEither) {
    SeedStore({UiSms("Inbox", "Ann", "kept", "19", "08", 0),
               UiSms("Inbox", "Bob", "deleted here", "20"),
               UiSms("Inbox", "Cy", "read here", "21")});
    Start();
    // The window's own changes: the top message read by opening, one deleted.
    ASSERT_EQ(Text(0), QStringLiteral("read here"));
    ClickRow(1);
    ASSERT_EQ(Text(1), QStringLiteral("deleted here"));
    View()->DeleteSelected();
    ASSERT_EQ(Session().Store().Count(), 2);

    // Meanwhile a script retrieves from the phone into the same profile.
    ASSERT_EQ(
        RunCli({QStringLiteral("--device"), QStringLiteral("demo:"), QStringLiteral("receive")}), 0)
        << m_cliErr.toStdString();
    int fromCli = 0;
    for (const CSMS& r : OnDisk()) {
        fromCli += r.m_strFrom != QStringLiteral("Ann") && r.m_strFrom != QStringLiteral("Bob") &&
                   r.m_strFrom != QStringLiteral("Cy");
    }
    ASSERT_GT(fromCli, 0);

    // The window shows the script's messages within seconds.
    QElapsedTimer t;
    t.start();
    while (Session().Store().Count() < 2 + fromCli && t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(Session().Store().Count(), 2 + fromCli);

    // One more change here, then the window closes.
    ClickRow(List()->model()->rowCount() - 1);
    Frame()->close();
    app.reset();

    const std::list<CSMS> disk = OnDisk();
    EXPECT_EQ(int(disk.size()), 2 + fromCli);
    const QStringList texts = TextsOf(disk);
    EXPECT_TRUE(texts.contains(QStringLiteral("kept")));
    EXPECT_TRUE(texts.contains(QStringLiteral("read here")));
    EXPECT_FALSE(texts.contains(QStringLiteral("deleted here")));
    for (const CSMS& r : disk) {
        if (r.m_strText == QStringLiteral("read here")) {
            EXPECT_EQ(r.m_bRead, 1);
        }
    }
}

// On a file system where no lock can be had the window writes nothing over the file another
// program may be writing, and says so once, not at every change.
TEST_F(SharedProfile, WithoutAnyLockTheWindowSaysOnceThatItCannotSave) {
    SeedStore({UiSms("Inbox", "Ann", "one", "19"), UiSms("Inbox", "Bob", "two", "20"),
               UiSms("Inbox", "Cy", "three", "21")});
    qputenv("MRSMS_TEST_LOCK_FAULTS", "flock=ENOLCK,create=EROFS");
    Start();
    for (int i = 0; i < 2; ++i) {
        ClickRow(0);
        View()->DeleteSelected();
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(Session().Store().Count(), 1);
    EXPECT_EQ(OnDisk().size(), 3u);
    int told = 0;
    for (const QString& text : boxes.BoxTexts()) {
        told += text.startsWith(QStringLiteral("The messages cannot be saved: the message store "
                                               "cannot be locked against other programs"));
    }
    EXPECT_EQ(told, 1) << boxes.BoxTexts().join('|').toStdString();
    // A lock again: what was kept in memory is written when the window closes.
    qunsetenv("MRSMS_TEST_LOCK_FAULTS");
    Frame()->close();
    app.reset();
    EXPECT_EQ(OnDisk().size(), 1u);
}

} // namespace
