// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiFixture.h"
#include "VirtualPhone.h"
#include "app/ByteSink.h"
#include "settings/RegDocument.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The immutable attribute: not even root may write, rename or create there. Empty when set or
// cleared, else why not (not root, a file system without it).
QString SetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return QStringLiteral("open: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    int flags = 0;
    int rc = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    if (rc == 0) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        rc = ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    const int error = errno;
    ::close(fd);
    return rc == 0 ? QString()
                   : QStringLiteral("the immutable attribute: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(error)));
}

class RefusingSink : public ByteSink {
public:
    bool Write(const char*, qint64) override { return false; }
};

struct WriteFault {
    const char* name;
    // Makes the store unwritable (empty) or says why it cannot here.
    std::function<QString(CMarvosa_smsDoc&, const DataPaths&)> apply;
    std::function<void(CMarvosa_smsDoc&, const DataPaths&)> undo;
};

class UnwritableStore : public UiTest, public ::testing::WithParamInterface<WriteFault> {
protected:
    void TearDown() override {
        if (applied) {
            GetParam().undo(Session().Store(), profile.Paths());
        }
        UiTest::TearDown();
    }
    // The boxes about the store; and no box shown twice (a read-only folder also gives the
    // connection log's own, once).
    int SaveBoxes() const {
        int n = 0;
        QSet<QString> seen;
        for (const auto& b : boxes.boxes) {
            EXPECT_FALSE(seen.contains(b.text)) << "shown again: " << b.text.toStdString();
            seen.insert(b.text);
            n += b.text.contains(profile.Paths().StorePath());
        }
        return n;
    }
    void Wait(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    QString Status() const { return View()->StatusLine()->text(); }
    bool applied = false;
};

const char* kAnn =
    "07916218010000F0040D91261832547698F00000622102010010000EC8329BFD0699E5EF3628E87603";

// A store that cannot be written is said once, in a box naming the file and the reason; then
// the status line warns and each change tries again quietly; Receive still works meanwhile,
// and the first save that can be made keeps everything.
TEST_P(UnwritableStore, IsSaidOnceThenOnTheStatusLineAndTriedAgainAtTheNextChange) {
    SeedStore({UiSms(Folder::Inbox(), "A", "one", "10"), UiSms(Folder::Inbox(), "B", "two", "11"),
               UiSms(Folder::Inbox(), "C", "three", "12"),
               UiSms(Folder::Inbox(), "D", "four", "13")});
    VirtualPhone phone(VirtualPhone::State({}, QJsonArray{VirtualPhone::Message(3, 1, kAnn)}));
    ASSERT_TRUE(phone.Start()) << phone.Error().toStdString();
    Start(phone.Device());
    ASSERT_EQ(List()->model()->rowCount(), 4);
    const QString why = GetParam().apply(Session().Store(), profile.Paths());
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    applied = true;

    ClickRow(0);
    QTest::keyClick(List(), Qt::Key_Delete);
    Wait(500);
    ASSERT_EQ(SaveBoxes(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    // Left alone, nothing more is shown.
    Wait(4500);
    EXPECT_EQ(SaveBoxes(), 1) << boxes.BoxTexts().join(" / ").toStdString();

    QTest::keyClick(List(), Qt::Key_F5);
    ASSERT_TRUE(WaitIdle());
    QApplication::processEvents();
    EXPECT_EQ(Session().Store().Count(), 4) << "Receive did nothing: " << Status().toStdString();
    QTest::keyClick(List(), Qt::Key_Delete);
    Wait(300);
    EXPECT_EQ(SaveBoxes(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Warning: the messages are not saved (")))
        << Status().toStdString();
    EXPECT_EQ(OnDisk().size(), 4u);

    GetParam().undo(Session().Store(), profile.Paths());
    applied = false;
    QTest::keyClick(List(), Qt::Key_Delete);
    Wait(300);
    EXPECT_EQ(Status(), QStringLiteral("The messages are saved again"));
    const std::list<CSMS> disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(SaveBoxes(), 1);
}

QString Folder(const DataPaths& paths) {
    return QFileInfo(paths.StorePath()).absolutePath();
}

const WriteFault kFaults[] = {
    // For everyone: every write of the store's bytes is refused.
    {"WritesRefused",
     [](CMarvosa_smsDoc& store, const DataPaths&) {
         store.SetSaveFilter([](ByteSink&) { return std::make_unique<RefusingSink>(); });
         return QString();
     },
     [](CMarvosa_smsDoc& store, const DataPaths&) { store.SetSaveFilter(nullptr); }},
    // Where the file system and root allow: a store file and a data folder nobody may write.
    {"ReadOnlyStoreFile",
     [](CMarvosa_smsDoc&, const DataPaths& paths) { return SetImmutable(paths.StorePath(), true); },
     [](CMarvosa_smsDoc&, const DataPaths& paths) { SetImmutable(paths.StorePath(), false); }},
    {"ReadOnlyDataFolder",
     [](CMarvosa_smsDoc&, const DataPaths& paths) { return SetImmutable(Folder(paths), true); },
     [](CMarvosa_smsDoc&, const DataPaths& paths) { SetImmutable(Folder(paths), false); }},
};

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableStore, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file damaged past reading, which had the password lock on: the window starts
// without the login, says once what happened (and that the lock is off), and writes a new
// settings file that keeps the changes.
TEST(DamagedSettings, AreSetAsideSaidOnceAndANewFileIsWritten) {
    TempProfile profile;
    const QString path = profile.Paths().RegistryPath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvosa\\Marosms\\Setting]\r\n"
                "\"IsActivePass\"=dword:00000001\r\n\"Signature\"=\"");
        f.write(QByteArray(RegDocument::kMaxLineBytes + 8, '\x01'));
    }
    RecordingUserInterface boxes;
    RecordingDialogs dialogs;
    // Should a login come up after all, it is left.
    QTimer leave;
    leave.setSingleShot(true);
    QObject::connect(&leave, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
    leave.start(5000);
    auto app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes,
                                                 &dialogs);
    ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    const QString notice = boxes.boxes[0].text;
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Warning"));
    EXPECT_TRUE(notice.contains(path)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("password lock"))) << notice.toStdString();
    EXPECT_EQ(QDir(profile.Dir()).entryList({QStringLiteral("registry.reg.unreadable-*")}).size(),
              1);
    ASSERT_TRUE(CSetting(profile.Paths()).SetIsHapus(1));
    app->MainFrame()->close();
    app.reset();

    app = std::make_unique<CMarvosa_smsApp>(profile.Paths(), QStringLiteral("demo:"), &boxes,
                                            &dialogs);
    ASSERT_EQ(app->StartUp({}), CMarvosa_smsApp::Start::Running);
    EXPECT_EQ(boxes.boxes.size(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(CSetting(profile.Paths()).GetIsHapus(), 1);
    app->MainFrame()->close();
}

} // namespace
