// SPDX-License-Identifier: GPL-3.0-or-later
// Retrieval of 250 messages from the virtual phone on a pseudo-terminal, throttled to the
// byte rate of a 115200-baud line (11520 bytes per second), into an empty store and into ones
// already holding 100,000 and 1,000,000 records. Reports the wall time against the line time
// (bytes received / 11520) and the CPU time this process spent.
#include "BenchPhone.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/Clock.h"
#include "services/UserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <list>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class QuietUi : public UserInterface {
public:
    MsgAnswer MessageBox(const QString& text, const QString&, MsgButtons, MsgIcon) override {
        lastBox = text;
        return MsgAnswer::Ok;
    }
    void SetStatus(const QString&) override {}
    void SetWaitCursor(bool) override {}
    QString lastBox;
};

// Records as a store holds them after years of use: the phone's ten correspondents (so the
// duplicate test compares senders and texts, not just lengths), texts as long as the phone's
// but none equal, keys set as loading sets them.
std::list<CSMS> StoredRecords(int count) {
    std::list<CSMS> records;
    for (int i = 0; i < count; ++i) {
        CSMS r;
        r.m_strDay = QString::number(1 + i % 28).rightJustified(2, QLatin1Char('0'));
        r.m_strMonth = QString::number(1 + i % 12).rightJustified(2, QLatin1Char('0'));
        r.m_strYear = QStringLiteral("24");
        r.m_strHour = QString::number(i % 24).rightJustified(2, QLatin1Char('0'));
        r.m_strMinute = QString::number(i % 60).rightJustified(2, QLatin1Char('0'));
        r.m_strSecond = QString::number(i * 7 % 60).rightJustified(2, QLatin1Char('0'));
        const QString number = QStringLiteral("628123456789%1").arg(i % 10);
        const int n = 1 + i % kBenchPhoneMessages;
        r.m_strText = QStringLiteral("Earlier number %1 of the benchmark, long enough to look "
                                     "like a real text from a friend about lunch plans")
                          .arg(n);
        if (i % 3) {
            r.m_strFolder = QStringLiteral("Inbox");
            r.m_strFromNumber = number;
            r.m_strFrom = QLatin1Char('+') + number;
        } else {
            r.m_strFolder = QStringLiteral("Sent");
            r.m_strToNumber = number;
        }
        r.m_bRead = 1;
        r.SetKey();
        records.push_back(r);
    }
    return records;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Arguments: the records in the store before the retrieval; 0: the store was read from its file
// at start-up, as the window has it; 1: as the command line's receive runs, the file is read
// beside the retrieval and its time counts.
void BM_Retrieve250(benchmark::State& state) {
    const bool commandLine = state.range(1) != 0;
    // The store as the program has it: read from its file at start-up.
    const QByteArray storeFile =
        StoreArchive::Encode(StoredRecords(static_cast<int>(state.range(0))));
    VirtualPhone phone(BenchPhoneState(), {"--slow", QString::number(kBenchLineBytesPerSecond)});
    if (!phone.Start()) {
        state.SkipWithError(phone.Error().toStdString().c_str());
        return;
    }
    double wall = 0;
    double cpu = 0;
    double received = 0;
    double sent = 0;
    int stored = 0;
    for (auto _ : state) {
        TempProfile profile;
        QuietUi ui;
        SystemClock clock;
        CMarvosa_smsDoc store(profile.Paths(), ui);
        QFile file(profile.Paths().StorePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(storeFile) != storeFile.size()) {
            state.SkipWithError("the store file could not be written");
            return;
        }
        file.flush();
        ::fsync(file.handle()); // on disk long since, as a store file is
        file.close();
        if (!commandLine && !store.LoadStore()) {
            state.SkipWithError("the store file could not be read");
            return;
        }
        CSMSConnection link(profile.Paths(), ui, clock);
        link.SetDevice(phone.Device());
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (commandLine)
            store.StartLoad();
        int added = 0;
        const bool ok = link.ReadMessages(store, &added) && !store.LoadFailed();
        const auto t1 = std::chrono::steady_clock::now();
        cpu += CpuSeconds() - cpu0;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        wall += seconds;
        state.SetIterationTime(seconds);
        received += static_cast<double>(link.BytesReceived());
        sent += static_cast<double>(link.BytesSent());
        if (!ok) {
            state.SkipWithError(ui.lastBox.toStdString().c_str());
            return;
        }
        stored = added;
    }
    const double n = static_cast<double>(state.iterations());
    const double line = received / n / kBenchLineBytesPerSecond;
    state.counters["messages"] = stored;
    state.counters["bytes_in"] = received / n;
    state.counters["bytes_out"] = sent / n;
    state.counters["line_s"] = line;
    state.counters["wall_s"] = wall / n;
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_per_line"] = wall / n / line;
    state.counters["cpu_pct_of_wall"] = 100.0 * cpu / wall;
}

BENCHMARK(BM_Retrieve250)
    ->ArgsProduct({{0, 100000, 1000000}, {0, 1}})
    ->ArgNames({"records", "cli"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A phone that has fallen silent: the port waits out a 2-second time-out. Reports the CPU
// time spent waiting, which should be next to none.
void BM_SilentWait(benchmark::State& state) {
    VirtualPhone phone(VirtualPhone::State({}, {}), {"--silent-after", "1"});
    if (!phone.Start()) {
        state.SkipWithError(phone.Error().toStdString().c_str());
        return;
    }
    SystemClock clock;
    CIrdaPort port(clock);
    QString line;
    if (!port.Open(phone.Device()) || !port.SendCommand(QStringLiteral("AT"), 1000) ||
        !port.ReadLine(line, 2000)) {
        state.SkipWithError("the phone did not answer AT");
        return;
    }
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        port.SendCommand(QStringLiteral("AT+CGMI"), 1000);
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const bool got = port.ReadLine(line, 2000);
        const auto t1 = std::chrono::steady_clock::now();
        cpu += CpuSeconds() - cpu0;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        wall += seconds;
        state.SetIterationTime(seconds);
        if (got) {
            state.SkipWithError("the silent phone answered");
            return;
        }
    }
    state.counters["wait_s"] = wall / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_wait"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SilentWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
