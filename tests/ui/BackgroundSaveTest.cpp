// SPDX-License-Identifier: GPL-3.0-or-later
// The window's saves run beside it on a thread of their own, one at a time and in order; the
// save at exit waits for one under way; a save that fails says so as a save here did.
#include "UiFixture.h"
#include "app/ByteSink.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Put between the store writer and the file: notes the thread of each save and how many run at
// once, holds each save a while at its first write, and refuses writes past a budget.
class SaveProbe {
public:
    explicit SaveProbe(int holdMs = 0, qint64 budget = -1) : m_holdMs(holdMs), m_budget(budget) {}

    CMarvosa_smsDoc::SaveFilter Filter() {
        return [this](ByteSink& next) { return std::make_unique<Sink>(*this, next); };
    }
    bool AllOffTheInterfaceThread(QThread* ui) const {
        std::lock_guard<std::mutex> hold(m_mutex);
        return !m_threads.empty() && std::all_of(m_threads.begin(), m_threads.end(),
                                                 [ui](QThread* t) { return t != ui; });
    }
    int Saves() const {
        std::lock_guard<std::mutex> hold(m_mutex);
        return int(m_threads.size());
    }
    std::atomic<bool> holding{false};
    std::atomic<int> mostAtOnce{0};

private:
    class Sink : public ByteSink {
    public:
        Sink(SaveProbe& probe, ByteSink& next) : m_probe(probe), m_next(next) {
            std::lock_guard<std::mutex> hold(m_probe.m_mutex);
            m_probe.m_threads.push_back(QThread::currentThread());
            const int now = ++m_probe.m_atOnce;
            m_probe.mostAtOnce = std::max(m_probe.mostAtOnce.load(), now);
        }
        ~Sink() override {
            std::lock_guard<std::mutex> hold(m_probe.m_mutex);
            --m_probe.m_atOnce;
        }
        bool Write(const char* data, qint64 size) override {
            if (m_first && m_probe.m_holdMs > 0) {
                m_probe.holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(m_probe.m_holdMs));
                m_probe.holding = false;
            }
            m_first = false;
            if (m_probe.m_budget >= 0 && m_written + size > m_probe.m_budget) {
                return false; // the disk is full
            }
            m_written += size;
            return m_next.Write(data, size);
        }

    private:
        SaveProbe& m_probe;
        ByteSink& m_next;
        bool m_first = true;
        qint64 m_written = 0;
    };

    const int m_holdMs;
    const qint64 m_budget;
    mutable std::mutex m_mutex;
    std::vector<QThread*> m_threads;
    int m_atOnce = 0;
};

class BackgroundSave : public UiTest {
protected:
    void SetUp() override {
        SeedStore({UiSms(Folder::Inbox(), "Ann", "first", "19"),
                   UiSms(Folder::Inbox(), "Budi", "second", "20"),
                   UiSms(Folder::Inbox(), "Cy", "third", "21")});
    }
    void TearDown() override {
        if (app && Frame()) {
            Session().Store().SetSaveFilter(nullptr);
        }
        UiTest::TearDown();
    }
    // Lives past the test's end, as a save may still be using it until TearDown.
    SaveProbe& Probe(int holdMs, qint64 budget = -1) {
        probe = std::make_unique<SaveProbe>(holdMs, budget);
        Session().Store().SetSaveFilter(probe->Filter());
        return *probe;
    }
    std::unique_ptr<SaveProbe> probe;
    template <typename Until> bool WaitFor(Until until, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!until() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return until();
    }
    QStringList ReadOnDisk() const {
        QStringList read;
        for (const CSMS& r : OnDisk()) {
            if (r.m_bRead) {
                read << r.m_strText;
            }
        }
        return read;
    }
};

// A message read is saved beside the window; one read while that save runs is saved by the next
// save, never by one that runs beside the first.
TEST_F(BackgroundSave, ReadMarksAreSavedOffTheInterfaceThreadOneSaveAtATime) {
    Start();
    SaveProbe& probe = Probe(300);
    QSignalSpy saved(&Session(), &DesktopSession::saveEnded);
    ClickRow(0);
    ASSERT_EQ(Text(0), QStringLiteral("third"));
    ASSERT_TRUE(WaitFor([&] { return probe.holding.load(); }));
    ClickRow(1); // while the first save runs
    EXPECT_EQ(View()->Model()->Row(1).read, 1) << "the list shows it read at once";
    ASSERT_TRUE(WaitFor([&] { return saved.count() >= 2; }, 15000));
    EXPECT_EQ(saved.at(0).at(0).toBool(), true);
    EXPECT_EQ(saved.at(1).at(0).toBool(), true);
    EXPECT_EQ(ReadOnDisk(), (QStringList{"second", "third"}));
    EXPECT_TRUE(probe.AllOffTheInterfaceThread(QApplication::instance()->thread()));
    EXPECT_EQ(probe.mostAtOnce.load(), 1);
    EXPECT_EQ(Session().StoreReadsWhileBusy(), 0);
}

// Closing the window while a save runs: the exit save waits for it, then writes what came
// since; the file is whole and holds both.
TEST_F(BackgroundSave, ExitDuringASaveWaitsForItAndLeavesAWholeFile) {
    Start();
    SaveProbe& probe = Probe(400);
    ClickRow(0);
    Session().ScheduleSave(0);
    ASSERT_TRUE(WaitFor([&] { return probe.holding.load(); }));
    ClickRow(2);
    Frame()->close();
    EXPECT_FALSE(Session().SaveUnderWay());
    EXPECT_EQ(probe.mostAtOnce.load(), 1);
    EXPECT_EQ(probe.Saves(), 2);
    app.reset();

    RecordingUserInterface quiet;
    CMarvosa_smsDoc check(profile.Paths(), quiet);
    ASSERT_TRUE(check.LoadStore());
    EXPECT_FALSE(check.LoadFailed());
    EXPECT_EQ(check.Count(), 3);
    EXPECT_EQ(ReadOnDisk(), (QStringList{"first", "third"}));
}

// A disk that fills during a save beside the window: one box naming the file and the reason,
// the status line warns, and the file stays as it was.
TEST_F(BackgroundSave, AFullDiskIsSaidOnceAndTheOldFileKept) {
    Start();
    QFile file(profile.Paths().StorePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    SaveProbe& probe = Probe(0, 64);
    QSignalSpy saved(&Session(), &DesktopSession::saveEnded);
    ClickRow(0);
    ASSERT_TRUE(WaitFor([&] { return saved.count() >= 1; }));
    QApplication::processEvents(); // the box and the status come queued
    EXPECT_FALSE(saved.at(0).at(0).toBool());
    EXPECT_TRUE(probe.AllOffTheInterfaceThread(QApplication::instance()->thread()));
    ASSERT_EQ(boxes.boxes.size(), 1) << boxes.BoxTexts().join(" / ").toStdString();
    const QString box = boxes.boxes.front().text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("mrSMS file cannot be saved (") +
                               profile.Paths().StorePath()))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(
        QStringLiteral("The file on disk is unchanged; the messages are still in memory.")));
    EXPECT_TRUE(View()->StatusLine()->text().startsWith(
        QStringLiteral("Warning: the messages are not saved (") + profile.Paths().StorePath()))
        << View()->StatusLine()->text().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
