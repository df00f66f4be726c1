// What mrsms-cli does with a store lock that a killed run, a careless user or an attacker left.
#include "CliRunner.h"
#include "TempProfile.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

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
        ASSERT_TRUE(profile.Write(QStringLiteral("MarvosaSms.dat.lock"), c.content));
        const CliRun r = RunCli(profile, {"list"}, {}, 30000);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(LockPath(profile))) << c.name;
    }
}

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

} // namespace
