// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "TempProfile.h"
#include "settings/CRegistry.h"
#include "settings/CSetting.h"
#include "settings/RegistryBatch.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the times registry.reg is put in place (every write replaces it by a rename).
class RewriteCounter {
public:
    // Watches the directory, not the file: a rename puts a new inode in place, and a watch on the
    // old file would not follow it. Directory events carry a bare file name, so only that part is
    // kept for comparing.
    explicit RewriteCounter(const QString& file) : m_name(QFileInfo(file).fileName().toUtf8()) {
        // Non-blocking, so that Count can empty the queue and return instead of waiting for an
        // event.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                              IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~RewriteCounter() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // To be checked before Count, which reads from m_fd without looking at it.
    bool Ok() const { return m_fd >= 0; }
    // Reads all waiting events and returns the total since construction. It does not start again
    // from zero, so tests compare with an earlier count or a running sum.
    int Count() {
        // The events are read in place through a cast, so the buffer needs their alignment.
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            // With the queue empty, read returns -1, which is the normal way out of the loop.
            if (n <= 0)
                return m_count;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                // The name is padded with zeros up to e->len, but the comparison stops at the
                // first one. A temporary file written before the rename has another name and is
                // not counted.
                const bool ours = e->len > 0 && m_name == e->name;
                // A file renamed into place gives the first event and one written directly gives
                // the second, so either way of writing counts.
                if (ours && (e->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)))
                    ++m_count;
                // Events vary in length: a fixed header, then len bytes of name.
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_count = 0;
};

// Gives each test its own profile with a registry file already in it. The CSetting objects in a
// test share nothing but that file, so a second one shows what has really been written.
class SettingBatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The file and its keys exist, so that only the values under test are written below.
        ASSERT_TRUE(CSetting(profile.Paths()).SetHistory(0, QStringLiteral("seed")));
        ASSERT_TRUE(CSetting(profile.Paths()).SetIsHapus(0));
    }
    QString Path() const { return profile.Paths().RegistryPath(); }
    TempProfile profile;
};

TEST_F(SettingBatch, TheFifteenHistorySlotsAreOneRewrite) {
    RewriteCounter rewrites(Path());
    ASSERT_TRUE(rewrites.Ok());
    // Twelve entries are fewer than the slots, so the slots after them must come out empty and the
    // "seed" in slot 0 must be replaced.
    QStringList entries;
    for (int i = 0; i < 12; ++i)
        entries.append(QStringLiteral("Ann <08%1>").arg(i));
    CSetting settings(profile.Paths());
    ASSERT_TRUE(settings.SetHistoryEntries(entries));
    EXPECT_EQ(rewrites.Count(), 1);
    const CSetting reader(profile.Paths());
    // QStringList::value gives an empty string past the end, which is what the unused slots should
    // hold.
    for (int slot = 0; slot < CSetting::kHistorySlots; ++slot)
        EXPECT_EQ(reader.GetHistory(slot), entries.value(slot)) << slot;

    // Clearing is one rewrite as well, hence a total of 2. The reader was made before it and must
    // still see the empty slots.
    ASSERT_TRUE(settings.ClearHistory());
    EXPECT_EQ(rewrites.Count(), 2);
    for (int slot = 0; slot < CSetting::kHistorySlots; ++slot)
        EXPECT_EQ(reader.GetHistory(slot), QString()) << slot;
}

// A settings page: reads see the batch's values at once, the file only at the commit, and a
// value another program changed meanwhile is kept.
TEST_F(SettingBatch, APageOfValuesIsWrittenAtTheCommitOverTheFreshestFile) {
    RewriteCounter rewrites(Path());
    ASSERT_TRUE(rewrites.Ok());
    CSetting page(profile.Paths());
    page.BeginBatch();
    EXPECT_TRUE(page.InBatch());
    ASSERT_TRUE(page.SetIsHapus(1));
    ASSERT_TRUE(page.SetConnection(QStringLiteral("/dev/rfcomm0")));
    ASSERT_TRUE(page.SetColumnWidths(ColumnWidths{1, 2, 3, 4}));
    EXPECT_EQ(page.GetIsHapus(), 1);
    EXPECT_EQ(page.GetColumnWidths().colPen, 3);
    EXPECT_EQ(page.GetSignature(), QString()); // its default goes into the batch too
    EXPECT_EQ(rewrites.Count(), 0);
    // Another object still reads the 0 from SetUp, as the batch is visible only to the page that
    // opened it.
    EXPECT_EQ(CSetting(profile.Paths()).GetIsHapus(), 0);

    // This write goes to the file while the page's batch is open. The count is taken after it, so
    // that the commit alone accounts for the next rewrite.
    ASSERT_TRUE(CSetting(profile.Paths()).SetSmsPrefix(QStringLiteral("meanwhile")));
    const int before = rewrites.Count();
    ASSERT_TRUE(page.CommitBatch());
    EXPECT_FALSE(page.InBatch());
    EXPECT_EQ(rewrites.Count(), before + 1);

    const CSetting reader(profile.Paths());
    EXPECT_EQ(reader.GetIsHapus(), 1);
    EXPECT_EQ(reader.GetConnection(), QStringLiteral("/dev/rfcomm0"));
    EXPECT_EQ(reader.GetColumnWidths().colIsi, 4);
    // The page never touched this value. It survives only if the commit applies the batch to the
    // file as it is now, not as it was at BeginBatch.
    EXPECT_EQ(reader.GetSmsPrefix(), QStringLiteral("meanwhile"));
}

TEST_F(SettingBatch, ADiscardedBatchWritesNothing) {
    const QByteArray before = profile.Read(QStringLiteral("registry.reg"));
    CSetting page(profile.Paths());
    page.BeginBatch();
    ASSERT_TRUE(page.SetIsHapus(1));
    ASSERT_TRUE(page.SetHistoryEntries({QStringLiteral("x")})); // joins the open batch
    page.DiscardBatch();
    EXPECT_EQ(profile.Read(QStringLiteral("registry.reg")), before);
    // With the batch gone, reads come from the file again, where the value is still 0.
    EXPECT_EQ(page.GetIsHapus(), 0);
    EXPECT_TRUE(page.CommitBatch()); // nothing open: nothing to do
}

// A file that is not a registry file is never overwritten, batch or not.
// The damaged file is kept aside, not written over; the batch goes to a new one.
TEST_F(SettingBatch, ABatchOnADamagedFileKeepsItAsideAndWritesANewOne) {
    ASSERT_TRUE(profile.Write(QStringLiteral("registry.reg"), "not a registry\n"));
    CSetting page(profile.Paths());
    page.BeginBatch();
    EXPECT_TRUE(page.SetIsHapus(1));
    EXPECT_TRUE(page.SetHistoryEntries({QStringLiteral("x")}));
    EXPECT_TRUE(page.CommitBatch());
    const QStringList kept =
        QDir(profile.Dir()).entryList({QStringLiteral("registry.reg.unreadable-*")});
    // Exactly one copy, although the batch made several calls on the damaged file. The pattern is
    // needed because the end of the name is not fixed.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(profile.Read(kept.first()), QByteArray("not a registry\n"));
    const CSetting reread(profile.Paths());
    EXPECT_EQ(reread.GetIsHapus(), 1);
    EXPECT_EQ(reread.GetHistory(0), QStringLiteral("x"));
}

TEST_F(SettingBatch, CRegistryOnABatch) {
    // Declared before reg, so the batch is still there for as long as reg uses it.
    RegistryBatch batch(Path());
    CRegistry reg(batch);
    ASSERT_TRUE(reg.Open(RegRoot::CurrentUser, QStringLiteral("Software\\Test"), true));
    ASSERT_TRUE(reg.WriteDword(QStringLiteral("a"), 5));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("b"), QStringLiteral("text")));
    // A read through the batch gives the pending value before anything is in the file.
    EXPECT_EQ(reg.ReadDword(QStringLiteral("a"), CRegistry::NoDefault), 5);
    EXPECT_FALSE(batch.IsEmpty());
    CRegistry onFile(Path());
    // Without the create flag, Open fails on a key that is missing, which shows that the key
    // exists only in the batch so far.
    EXPECT_FALSE(onFile.Open(RegRoot::CurrentUser, QStringLiteral("Software\\Test"), false));
    ASSERT_TRUE(batch.Commit());
    EXPECT_TRUE(batch.IsEmpty());
    // The same object opens the key after the commit, so its earlier failure must not have been
    // remembered.
    ASSERT_TRUE(onFile.Open(RegRoot::CurrentUser, QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(onFile.ReadDword(QStringLiteral("a"), CRegistry::NoDefault), 5);
    EXPECT_EQ(onFile.ReadString(QStringLiteral("b")), QStringLiteral("text"));
}

} // namespace
