// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/CliUserInterface.h"
#include "services/DataPaths.h"
#include "services/RecordingUserInterface.h"
#include "services/SecureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RecordingUserInterface, AnswersFromScriptThenDefaultAndFitsTheButtons) {
    RecordingUserInterface ui;
    // One answer is queued for four boxes: q1 uses it up, and the later ones fall back to
    // defaultAnswer, which starts as Yes.
    ui.QueueAnswers({MsgAnswer::No});
    EXPECT_EQ(ui.MessageBox("q1", "Confirmation", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(ui.MessageBox("q2", "Confirmation", MsgButtons::YesNo), MsgAnswer::Yes);
    ui.defaultAnswer = MsgAnswer::No;
    // No is not a button of an OkCancel box, so the default is turned into Cancel. The Ok box
    // below likewise gives Ok.
    EXPECT_EQ(ui.MessageBox("q3", "Confirmation", MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(ui.MessageBox("done", "Info", MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_TRUE(ui.SawBox("done", "Info"));
    // SawBox needs both text and caption to match; the right text under another caption does not
    // count.
    EXPECT_FALSE(ui.SawBox("done", "Error"));
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"q1", "q2", "q3", "done"}));
}

TEST(CliUserInterface, RefusesQuestionsUnlessTold) {
    QTemporaryDir dir;
    const QString path = dir.filePath("err.txt");
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(out, nullptr);
    // Both objects write to the same stream, which the test itself opens and closes.
    CliUserInterface refuse(CliUserInterface::Answering::Refuse, false, out);
    CliUserInterface yes(CliUserInterface::Answering::Yes, false, out);
    EXPECT_EQ(refuse.MessageBox("Delete?", "Confirmation", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(yes.MessageBox("Delete?", "Confirmation", MsgButtons::YesNo), MsgAnswer::Yes);
    yes.MessageBox("Port broken", "Error", MsgButtons::Ok, MsgIcon::Error);
    EXPECT_EQ(yes.LastError(), "Port broken");
    // Text from a phone may hold terminal control codes. The expected output drops the \r, keeps
    // the line break and spells the escape byte as the four characters \x1b, so a terminal would
    // not act on it.
    yes.MessageBox(QStringLiteral("phone said\r\n\x1b[2Jgone"), "Error");
    // Closing flushes the buffered output, so it must come before the file is read and after the
    // last MessageBox call.
    std::fclose(out);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(f.readAll());
    EXPECT_TRUE(text.contains("Confirmation: Delete? [answered no; --yes to confirm]"));
    EXPECT_TRUE(text.contains("Error: Port broken"));
    EXPECT_TRUE(text.contains("Error: phone said\n\\x1b[2Jgone")) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x1b)));
}

TEST(DataPaths, ExplicitFolderHoldsDataAndRegistry) {
    QTemporaryDir dir;
    // The trailing slash must not show up as a double slash in the paths built from this folder.
    const DataPaths p = DataPaths::Resolve(dir.filePath("profile/"));
    EXPECT_EQ(p.StorePath(), dir.filePath("profile/MarvosaSms.dat"));
    EXPECT_EQ(p.RegistryPath(), dir.filePath("profile/registry.reg"));
    ASSERT_TRUE(p.EnsureFolders());
    const auto perms = QFileInfo(p.DataDir()).permissions();
    // The owner needs the execute bit to enter the folder, so denying access to others must not
    // remove it.
    EXPECT_TRUE(perms & QFile::ExeOwner);
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

TEST(SecureFile, AtomicWriteIsOwnerOnlyAndReplacesWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.dat");
    ASSERT_TRUE(SecureFile::WriteAtomic(path, "first"));
    // The second content is shorter on purpose: overwriting in place without truncating would
    // leave "2irst".
    ASSERT_TRUE(SecureFile::WriteAtomic(path, "2"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("2"));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFileInfo(path).permissions() & others);
    QString error;
    // WriteAtomic does not create a missing parent folder; it fails and fills in the error.
    EXPECT_FALSE(SecureFile::WriteAtomic(dir.filePath("missing/f.dat"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
