// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/WorkerMailbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What a worker thread gives, as the interface thread sees it arrive.
struct Seen {
    QStringList calls;
    std::vector<int> gathered;
};

void WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace

// Values between two calls in order arrive before the later call, the newest of each slot only;
// records are gathered into one delivery; a call in order keeps its place among other queued
// calls of the thread; nothing arrives for a context that has gone.
TEST(WorkerMailbox, KeepsCallsInOrderAndTheNewestValueOfEachSlot) {
    WorkerMailbox mailbox(60000); // no wake-up on time within the test: calls in order deliver
    Seen seen;
    QObject context;
    auto gone = std::make_unique<QObject>();
    QObject* goneContext = gone.get();
    auto text = [&](const QString& t) {
        mailbox.PostLatest(WorkerMailbox::StatusSlot, &context,
                           [&seen, t] { seen.calls << QStringLiteral("text ") + t; });
    };
    auto add = [&](int v) {
        mailbox.PostGathered<int>(
            WorkerMailbox::RecordsAddedSlot, &context, {v}, [&seen](const std::vector<int>& all) {
                seen.gathered.insert(seen.gathered.end(), all.begin(), all.end());
                seen.calls << QStringLiteral("added %1").arg(all.size());
            });
    };
    std::thread worker([&] {
        text("one");
        add(1);
        text("two");
        add(2);
        mailbox.Post(&context, [&seen] { seen.calls << QStringLiteral("box"); });
        // A call queued past the mailbox, as a label's text is.
        QMetaObject::invokeMethod(
            &context, [&seen] { seen.calls << QStringLiteral("label"); }, Qt::QueuedConnection);
        text("three");
        mailbox.Post(goneContext, [&seen] { seen.calls << QStringLiteral("for the gone"); });
        mailbox.Post(&context, [&seen] { seen.calls << QStringLiteral("end"); });
    });
    worker.join();
    gone.reset();
    WaitFor([&] { return seen.calls.contains(QStringLiteral("end")); });

    QStringList beforeBox = seen.calls.mid(0, 2);
    beforeBox.sort();
    EXPECT_EQ(beforeBox, (QStringList{"added 2", "text two"}))
        << seen.calls.join(", ").toStdString();
    EXPECT_EQ(seen.calls.mid(2), (QStringList{"box", "label", "text three", "end"}))
        << seen.calls.join(", ").toStdString();
    EXPECT_EQ(seen.gathered, (std::vector<int>{1, 2}));
    EXPECT_EQ(mailbox.Given(), 8);
}
