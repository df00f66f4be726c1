// SPDX-License-Identifier: GPL-3.0-or-later
// What mrsms-cli does with a store lock that a killed run, a careless user or an attacker left.
#include "CliRunner.h"
#include "TempProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs mrsms-cli as a separate process on a temporary profile and checks the exit code, the
// messages and the files it leaves. The first two tests put something at the path LockPath builds,
// the store's path plus ".lock", before the command starts. The other two go through StartCli,
// which passes a list of faults in the environment, so a run meets a failing flock or lock file
// creation on an ordinary disk. ImportFile supplies the input whose lines are counted afterwards.
QString LockPath(const TempProfile& profile) {
    return profile.Paths().StorePath() + QStringLiteral(".lock");
}

// Each of these once made every command wait five minutes and fail.
TEST(LockCli, LeftoverLockFilesDoNotHoldTheStore) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", ""}, {"junk", "\xFF\xFE garbage"}, {"ended run", "999999999\nmrsms-cli\n"}};
    for (const auto& c : cases) {
        TempProfile profile;
        // The name written here has to be the one LockPath gives; otherwise the check for a
        // removed file would look at a path where nothing was put.
        ASSERT_TRUE(profile.Write(QStringLiteral("MarvosaSms.dat.lock"), c.content));
        const CliRun r = RunCli(profile, {"list"}, {}, 30000);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(LockPath(profile))) << c.name;
    }
}

// Writing to the lock through the link would change target, so its content is compared too. The
// path in the error is the link's own, not that of the file it points to.
TEST(LockCli, ASymlinkedLockFileIsRefusedByName) {
    TempProfile profile;
    const QString target = profile.File(QStringLiteral("target"));
    ASSERT_TRUE(profile.Write(QStringLiteral("target"), "keep"));
    ASSERT_TRUE(QFile::link(target, LockPath(profile)));
    const CliRun r = RunCli(profile, {"list"}, {}, 30000);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(LockPath(profile) + QStringLiteral(" is a symbolic link")))
        << r.err.toStdString();
    EXPECT_EQ(profile.Read(QStringLiteral("target")), QByteArray("keep"));
}

// An export file of our own format (UTF-16LE) with lines "run R line N".
QString ImportFile(const TempProfile& profile, int run, int lines) {
    QString text = QString(QChar(0xFEFF));
    for (int n = 0; n < lines; ++n)
        text += QStringLiteral("Inbox\t07/03/05  09:15:00\t+6281234567\tBudi\trun %1 line %2 \r\n")
                    .arg(run)
                    .arg(n);
    const QString name = QStringLiteral("import-%1.txt").arg(run);
    // utf16() gives units in the machine's byte order, so these bytes are UTF-16LE on a
    // little-endian host. The byte order mark put first is counted in size().
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // ASSERT_TRUE needs a function that returns void, so a failed write is recorded here and the
    // path is returned anyway.
    EXPECT_TRUE(profile.Write(name, bytes));
    return profile.File(name);
}

std::unique_ptr<QProcess> StartCli(const TempProfile& profile, const QStringList& args,
                                   const QString& faults) {
    auto p = std::make_unique<QProcess>();
    // setProcessEnvironment replaces the whole environment, so the variable is added to a copy of
    // the current one, and that before start().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MRSMS_TEST_LOCK_FAULTS"), faults);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(MRSMS_CLI_BIN),
             QStringList{QStringLiteral("--data-dir"), profile.Dir()} + args);
    return p;
}

// On a file system without flock the runs still take turns: no line of any import is lost.
TEST(LockCli, ConcurrentImportsWithoutFlockLoseNothing) {
    constexpr int kLines = 3000;
    for (const char* faults : {"flock=ENOLCK", "flock=EOPNOTSUPP"}) {
        TempProfile profile;
        std::vector<std::unique_ptr<QProcess>> runs;
        // StartCli does not wait for the end, so the three imports run side by side on one store.
        for (int run = 0; run < 3; ++run)
            runs.push_back(StartCli(profile, {"import", ImportFile(profile, run, kLines)},
                                    QLatin1String(faults)));
        for (auto& p : runs) {
            ASSERT_TRUE(p->waitForFinished(120000)) << faults;
            EXPECT_EQ(p->exitCode(), 0)
                << faults << ": " << p->readAllStandardError().toStdString();
        }
        // A run that saved over another's records would leave fewer than 3 x 3000 = 9000, the
        // number the first line of the output has to name.
        const CliRun check = RunCli(profile, {"store-check", profile.Paths().StorePath()});
        EXPECT_EQ(check.out.section(QLatin1Char('\n'), 0, 0).toStdString(),
                  QStringLiteral("%1 records").arg(3 * kLines).toStdString())
            << faults << ": " << check.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(LockPath(profile))) << faults;
    }
}

// Neither flock nor a lock file: what would change the store is refused, reading still works.
TEST(LockCli, WithoutAnyLockCommandsThatChangeTheStoreAreRefused) {
    TempProfile profile;
    // Seeded without faults: the two records give delete-folder something to remove and are the
    // two lines that list prints at the end.
    ASSERT_EQ(RunCli(profile, {"import", ImportFile(profile, 0, 2)}).code, 0);
    const QByteArray before = profile.Read(QStringLiteral("MarvosaSms.dat"));
    const QString faults = QStringLiteral("flock=ENOLCK,create=EROFS");
    for (const QStringList& args :
         {QStringList{"import", ImportFile(profile, 1, 2)}, QStringList{"delete-folder", "Inbox"},
          QStringList{"--device", "demo:", "receive"}}) {
        const std::unique_ptr<QProcess> p = StartCli(profile, args, faults);
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString err = QString::fromUtf8(p->readAllStandardError());
        EXPECT_EQ(p->exitCode(), 1) << args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("cannot be locked against other runs (cannot "
                                                "create the lock file %1: ")
                                     .arg(LockPath(profile))) &&
                    err.contains(QStringLiteral("nothing was changed")))
            << err.toStdString();
    }
    EXPECT_EQ(profile.Read(QStringLiteral("MarvosaSms.dat")), before);
    const std::unique_ptr<QProcess> list = StartCli(profile, {"list"}, faults);
    ASSERT_TRUE(list->waitForFinished(60000));
    EXPECT_EQ(list->exitCode(), 0);
    EXPECT_EQ(list->readAllStandardOutput().count('\n'), 2);
}

} // namespace
