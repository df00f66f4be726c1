// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/DemoPhone.h"
#include "phone/StateFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

// The program's side of a demo line: the same waits a serial port has.
class DemoLine {
public:
    // Takes over the descriptor and closes it in the destructor; a negative one is not closed.
    explicit DemoLine(int fd) : m_fd(fd) {}
    ~DemoLine() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QByteArray Command(const QByteArray& cmd) {
        ::send(m_fd, (cmd + "\r").constData(), cmd.size() + 1, MSG_NOSIGNAL);
        // A numbered error such as "+CMS ERROR: 321" matches neither ending, so such an answer
        // comes back only when the wait runs out.
        return ReadUntil({"\r\nOK\r\n", "ERROR\r\n"});
    }
    // Returns what has arrived, whether an ending was seen or not, so callers compare the whole
    // answer. Every pass counts as 20 ms even if data came at once, which limits the wait to about
    // three seconds. An empty list matches nothing and reads on until the other side closes or the
    // time is up.
    QByteArray ReadUntil(const QList<QByteArray>& endings) {
        QByteArray got;
        for (int waited = 0; waited < 3000; waited += 20) {
            for (const QByteArray& e : endings) {
                if (got.endsWith(e))
                    return got;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            // Zero bytes after a successful poll mean that the other end has closed the
            // connection.
            if (n == 0) {
                m_closed = true;
                break;
            }
            if (n > 0)
                got.append(buf, static_cast<int>(n));
        }
        return got;
    }
    bool Closed() const { return m_closed; }

private:
    int m_fd;
    bool m_closed = false;
};

TEST(DemoPhone, SeedsAMissingStateAndAnswersOnItsOwnThread) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo-phone.json"));
    QString error;
    auto phone = DemoPhone::Start(path, &error);
    ASSERT_TRUE(phone) << error.toStdString();
    // Declared after the phone, so the line is closed before the phone is destroyed.
    DemoLine line(phone->Connect(&error));
    EXPECT_EQ(line.Command("AT"), QByteArray("AT\r\r\nOK\r\n"));
    const QByteArray listing = line.Command("ATE0;+CPMS=\"ME\";+CMGL=4");
    // The line that switches echo off is itself still echoed. Each pair 5,50 is used and total,
    // once for each of the three memories.
    EXPECT_TRUE(listing.startsWith("ATE0;+CPMS=\"ME\";+CMGL=4\r\r\n+CPMS: 5,50,5,50,5,50\r\n"));
    EXPECT_EQ(listing.count("+CMGL: "), 5);
    // No echo any more: ATE0 holds for the lines that follow.
    EXPECT_EQ(line.Command("AT+CMGD=1"), QByteArray("\r\nOK\r\n"));

    PhoneState state;
    // The file is read right after the OK, so the delete has to be written before the answer goes
    // out.
    ASSERT_TRUE(StateFile::Load(path, &state, &error)) << error.toStdString();
    EXPECT_FALSE(state.memories["ME"].messages.contains(1)) << "the delete is in the file";
    EXPECT_EQ(state.memories["ME"].messages.size(), 4);
}

TEST(DemoPhone, ANewConnectionReplacesTheOldOne) {
    QTemporaryDir dir;
    QString error;
    auto phone = DemoPhone::Shared(dir.filePath(QStringLiteral("p.json")), &error);
    ASSERT_TRUE(phone) << error.toStdString();
    // The same path gives the same phone, not a second one on the same file.
    EXPECT_EQ(DemoPhone::Shared(dir.filePath(QStringLiteral("p.json")), &error), phone);
    DemoLine first(phone->Connect(&error));
    EXPECT_EQ(first.Command("ATE0"), QByteArray("ATE0\r\r\nOK\r\n"));
    DemoLine second(phone->Connect(&error));
    EXPECT_EQ(second.Command("AT"), QByteArray("\r\nOK\r\n")) << "echo stays off, as on a handset";
    // With no ending to look for, this reads until the phone hangs up on the first line.
    first.ReadUntil({});
    EXPECT_TRUE(first.Closed());
}

TEST(DemoPhone, RefusesAnUnreadableState) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Valid JSON, but an array where the state has to be an object.
    f.write("[]");
    f.close();
    QString error;
    EXPECT_FALSE(DemoPhone::Start(path, &error));
    EXPECT_TRUE(error.contains(QLatin1String("does not hold an object"))) << error.toStdString();
}

} // namespace
