// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file writes on a disk that fills: the old file stays, nothing is left beside it, and the
// failure names the file and the reason.
#include "services/AtomicFile.h"
#include "services/SecureFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
    void TearDown() override { SecureFile::SetSpaceLeftForTesting(-1); }
    QString Path() const { return dir.filePath("f.dat"); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    const QByteArray kOld = "old contents";
    QTemporaryDir dir;
};

TEST_F(FullDisk, AWriteCutOffAtAnyByteKeepsTheOldFile) {
    const QByteArray bytes(20000, 'n'); // more than QSaveFile buffers
    for (const qint64 space : {qint64(0), qint64(1), qint64(16383), qint64(16384), qint64(19999)}) {
        SCOPED_TRACE(space);
        SecureFile::SetSpaceLeftForTesting(space);
        QString error;
        EXPECT_FALSE(SecureFile::WriteAtomic(Path(), bytes, &error));
        EXPECT_EQ(error, Path() + ": No space left on device");
        EXPECT_EQ(Read(Path()), kOld);
        EXPECT_EQ(Entries(), QStringList{"f.dat"});
    }
    SecureFile::SetSpaceLeftForTesting(bytes.size());
    ASSERT_TRUE(SecureFile::WriteAtomic(Path(), bytes));
    EXPECT_EQ(Read(Path()), bytes);
}

// A writer that goes on after a failed write still cannot commit.
TEST_F(FullDisk, AFailedWriteFailsTheCommit) {
    AtomicFile file(Path());
    ASSERT_TRUE(file.Open());
    SecureFile::SetSpaceLeftForTesting(3);
    EXPECT_FALSE(file.Write("abcd", 4));
    SecureFile::SetSpaceLeftForTesting(-1);
    EXPECT_FALSE(file.Write("efgh", 4));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), Path() + ": No space left on device");
    EXPECT_EQ(Read(Path()), kOld);
    EXPECT_EQ(Entries(), QStringList{"f.dat"});
}

TEST_F(FullDisk, AnAppendThatDoesNotFitFailsNamingTheFile) {
    SecureFile::SetSpaceLeftForTesting(2);
    QString error;
    EXPECT_FALSE(SecureFile::Append(Path(), "+line", &error));
    EXPECT_EQ(error, Path() + ": No space left on device");
}

} // namespace
