// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/DemoSeed.h"
#include "phone/FaultPlan.h"
#include "phone/PhoneEngine.h"
#include "phone/StateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A transcript is what the program sent and what a phone answered, byte for byte:
//   state FILE        the phone's state (tests/data/phone/FILE, or "demo")
//   fault OPT VALUE   a fault option of mrsms-phone
//   send BYTES        what the program writes
//   expect BYTES      what the phone answers to it (several lines are joined)
//   hangup            the phone drops the line after its answer
// BYTES spell control characters as <CR> <LF> <SUB> <ESC> <BS> or <xNN>.
struct Step {
    QByteArray send;
    // Stays empty without an expect line, and then the phone must answer nothing.
    QByteArray expect;
    bool hangUp = false;
    // Where the send line stands in the file, so a failed check points at the step.
    int line = 0;
};

struct Transcript {
    QString stateFile;
    // Option and value in turn, laid out like a command line, as FaultPlan::Parse takes them.
    QStringList faults;
    QVector<Step> steps;
};

// Copies the text between tokens as Latin-1, one byte for each character, and puts one byte in
// place of each token: "AT<CR>" gives three bytes, and <x1B> takes "1B" as hex, 27. Names are
// matched in upper case only, and anything else in angle brackets stays as it is written.
QByteArray Unescape(const QString& text) {
    static const QRegularExpression token(QStringLiteral("<(CR|LF|SUB|ESC|BS|x[0-9A-Fa-f]{2})>"));
    QByteArray out;
    int pos = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(pos, m.capturedStart() - pos).toLatin1();
        const QString t = m.captured(1);
        if (t == QLatin1String("CR"))
            out += '\r';
        else if (t == QLatin1String("LF"))
            out += '\n';
        else if (t == QLatin1String("SUB"))
            out += '\x1A';
        else if (t == QLatin1String("ESC"))
            out += '\x1B';
        else if (t == QLatin1String("BS"))
            out += '\x08';
        else
            out += static_cast<char>(t.mid(1).toInt(nullptr, 16));
        pos = m.capturedEnd();
    }
    // What follows the last token, or the whole text if there was none.
    return out + text.mid(pos).toLatin1();
}

// Fills t line by line and stops at the first line it cannot read, with path and line number in
// error. An expect or hangup belongs to the send before it, so one that comes before any send is
// refused as well.
bool ReadTranscript(const QString& path, Transcript* t, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    int n = 0;
    while (!f.atEnd()) {
        // Cuts off the line feed, so the file's last line needs one too.
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        // Counts empty lines and comments too, so the numbers match those in an editor.
        ++n;
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        // All after the first space, with later spaces kept, since they are part of the bytes.
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (word == QLatin1String("state")) {
            t->stateFile = rest;
        } else if (word == QLatin1String("fault")) {
            t->faults << rest.section(QLatin1Char(' '), 0, 0) << rest.section(QLatin1Char(' '), 1);
        } else if (word == QLatin1String("send")) {
            t->steps.append(Step{Unescape(rest), {}, false, n});
        } else if (word == QLatin1String("expect") && !t->steps.isEmpty()) {
            t->steps.last().expect += Unescape(rest);
        } else if (word == QLatin1String("hangup") && !t->steps.isEmpty()) {
            t->steps.last().hangUp = true;
        } else {
            *error = QStringLiteral("%1:%2: cannot read \"%3\"").arg(path).arg(n).arg(line);
            return false;
        }
    }
    return true;
}

// No state line gives the empty phone, "demo" the seeded one, and any other name a file that must
// load.
PhoneState LoadState(const QString& name) {
    PhoneState s = PhoneState::Empty();
    QString error;
    if (name == QLatin1String("demo")) {
        s = DemoSeed::State();
    } else if (!name.isEmpty()) {
        EXPECT_TRUE(StateFile::Load(QStringLiteral(MRSMS_TEST_DATA "/phone/") + name, &s, &error))
            << error.toStdString();
    }
    return s;
}

class TranscriptTest : public ::testing::TestWithParam<QString> {};

TEST_P(TranscriptTest, PhoneAnswersAsRecorded) {
    Transcript t;
    QString error;
    ASSERT_TRUE(ReadTranscript(GetParam(), &t, &error)) << error.toStdString();
    FaultPlan faults;
    QStringList args = t.faults;
    ASSERT_TRUE(FaultPlan::Parse(&args, &faults, &error)) << error.toStdString();
    ASSERT_TRUE(args.isEmpty());
    // One engine plays all the steps, so echo settings, stored messages and half-finished commands
    // carry over from one step to the next.
    PhoneEngine engine(LoadState(t.stateFile), faults);
    for (const Step& step : t.steps) {
        const EngineOutput out = engine.Feed(step.send);
        EXPECT_EQ(out.bytes, step.expect) << "at line " << step.line;
        EXPECT_EQ(out.hangUp, step.hangUp) << "at line " << step.line;
    }
}

QStringList Transcripts() {
    QStringList paths;
    const QDir dir(QStringLiteral(MRSMS_TEST_DATA "/phone/transcripts"));
    // Sorted by name, so the cases come in the same order on every machine.
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

// Test names may hold only letters, digits and underscores, so "send-long.txt" becomes send_long.
// Files that differ only in dash and underscore would clash.
std::string CaseName(const ::testing::TestParamInfo<QString>& info) {
    return QFileInfo(info.param)
        .baseName()
        .replace(QLatin1Char('-'), QLatin1Char('_'))
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P(Recorded, TranscriptTest, ::testing::ValuesIn(Transcripts()), CaseName);

} // namespace
