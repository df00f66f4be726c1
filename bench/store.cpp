// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a store of 100,000 messages of 160 characters, next to reading and writing
// the same bytes without decoding or encoding them.
#include "BenchMessage.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/DataPaths.h"
#include "services/RecordingUserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRecords = 100000;
constexpr int kContacts = 2000; // each with a name and a number that repeat across the store

std::list<CSMS> MakeRecords() {
    std::list<CSMS> records;
    for (int i = 0; i < kRecords; ++i) {
        CSMS r = BenchMessage(i);
        const int contact = i % kContacts;
        if (i % 3) {
            r.m_strFolder = QStringLiteral("Inbox");
            r.m_strFrom = QStringLiteral("Contact %1").arg(contact);
            r.m_strFromNumber = QStringLiteral("+49170555%1").arg(contact, 4, 10, QLatin1Char('0'));
        } else {
            r.m_strFolder = QStringLiteral("Sent");
            r.m_strToNumber = QStringLiteral("+49170555%1").arg(contact, 4, 10, QLatin1Char('0'));
            r.m_strToName = QStringLiteral("Contact %1").arg(contact);
            r.m_bRead = 1;
        }
        records.push_back(r);
    }
    return records;
}

struct Fixture {
    QTemporaryDir dir;
    DataPaths paths = DataPaths::InFolder(dir.path());
    std::list<CSMS> records = MakeRecords();
    QByteArray bytes = StoreArchive::Encode(records);
    QString storePath = paths.StorePath();
    QString rawPath = paths.File(QStringLiteral("raw.dat"));

    Fixture() {
        paths.EnsureFolders();
        QFile f(storePath);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * Data().bytes.size());
}

// Argument 1: give the freed memory back to the system before the next round, so that each
// load gets fresh pages as the program's one load at start-up does (and the allocator settles
// the frees outside the timing). Argument 0: the next round reuses the freed heap.
void FreshMemory(benchmark::State& state) {
    if (state.range(0))
        malloc_trim(0);
}

// Bytes of the heap in use, as glibc counts them: chunks with their size fields, large blocks
// mapped on their own included.
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// What glibc takes for the text of a record: the string's 16-byte header, the units and their
// terminating zero, its 8-byte size field, rounded up to 16.
double TextHeapBytes(const std::list<CSMS>& records) {
    double total = 0;
    for (const CSMS& r : records) {
        if (!r.m_strText.isEmpty())
            total += ((16 + 2 * (r.m_strText.size() + 1) + 8 + 15) / 16) * 16;
    }
    return total;
}

void BM_LoadStore(benchmark::State& state) {
    RecordingUserInterface ui;
    for (auto _ : state) {
        CMarvosa_smsDoc doc(Data().paths, ui);
        const double heapBefore = HeapInUse();
        if (!doc.LoadStore() || doc.Count() != kRecords)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.Records().back().m_strKey.size());
        state.PauseTiming(); // freeing the records is not part of loading
        const double perRecord = (HeapInUse() - heapBefore) / kRecords;
        state.counters["heap_B_per_record"] = perRecord;
        state.counters["besides_text_B"] = perRecord - TextHeapBytes(doc.Records()) / kRecords;
        doc.RemoveAllRecords();
        FreshMemory(state);
        state.ResumeTiming();
    }
    Finish(state);
}

// The store's three lookups, built on first use: the time of building one for a loaded store
// (argument: 0 by id, 1 by sender and text as the retrieval's duplicate test asks, 2 by key as
// the import asks) and the heap it takes.
void BM_BuildLookup(benchmark::State& state) {
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc(Data().paths, ui);
    if (!doc.LoadStore() || doc.Count() != kRecords)
        state.SkipWithError("load failed");
    const CSMS probe = doc.Records().back();
    const std::list<CSMS> loaded = doc.Records(); // with their keys
    for (auto _ : state) {
        state.PauseTiming();
        doc.SetRecords(loaded); // a reset drops the lookups
        const double heapBefore = HeapInUse();
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(doc.Record(doc.Records().front().m_nId));
            break;
        case 1:
            benchmark::DoNotOptimize(doc.IsAlreadyStored(probe));
            break;
        default:
            benchmark::DoNotOptimize(doc.HasKey(probe.m_strKey));
        }
        state.PauseTiming();
        state.counters["heap_B_per_record"] = (HeapInUse() - heapBefore) / kRecords;
        state.ResumeTiming();
    }
    Finish(state);
}

void BM_RawRead(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(Data().storePath);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.read(f.size());
        if (bytes.size() != Data().bytes.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.constData());
        state.PauseTiming();
        f.close();
        FreshMemory(state);
        state.ResumeTiming();
    }
    Finish(state);
}

// What any load into these records costs before reading a byte: the allocations a loaded store
// holds (a list node, the text and the key of each record; the other strings are shared), each
// written once, on the same kind of memory as BM_LoadStore. The floor under BM_LoadStore.
void BM_HeapFloor(benchmark::State& state) {
    struct Held {
        std::unique_ptr<char[]> node;
        QString text;
        QString key;
    };
    const qsizetype textUnits = Data().records.front().m_strText.size();
    const qsizetype keyUnits = Data().records.front().MakeKey().size();
    for (auto _ : state) {
        std::list<Held> held;
        for (int i = 0; i < kRecords; ++i) {
            Held h{std::unique_ptr<char[]>(new char[sizeof(CSMS)]), QString(textUnits, QChar(' ')),
                   QString(keyUnits, QChar('0'))};
            h.node[0] = 1;
            held.push_back(std::move(h));
        }
        benchmark::DoNotOptimize(held.back().text.size());
        state.PauseTiming();
        held.clear();
        FreshMemory(state);
        state.ResumeTiming();
    }
    Finish(state);
}

void BM_SaveStore(benchmark::State& state) {
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc(Data().paths, ui);
    doc.SetRecords(Data().records);
    for (auto _ : state) {
        state.PauseTiming();
        // A changed record: the file is written whole, not appended to.
        const CSMS& first = doc.Records().front();
        doc.MarkRead(first.m_nId, !first.m_bRead);
        state.ResumeTiming();
        if (!doc.SaveStore())
            state.SkipWithError("save failed");
    }
    Finish(state);
}

// The save after a retrieval of 250 messages into the store read from its file: the new
// records are appended.
void BM_SaveAfterAdding250(benchmark::State& state) {
    RecordingUserInterface ui;
    QTemporaryDir dir;
    const DataPaths paths = DataPaths::InFolder(dir.path());
    paths.EnsureFolders();
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(paths.StorePath());
        f.open(QIODevice::WriteOnly);
        f.write(Data().bytes);
        f.flush();
        ::fsync(f.handle()); // on disk long since, as a store file is
        f.close();
        CMarvosa_smsDoc doc(paths, ui);
        if (!doc.LoadStore())
            state.SkipWithError("load failed");
        for (int i = 0; i < 250; ++i)
            doc.AddRecord(BenchMessage(kRecords + i));
        state.ResumeTiming();
        if (!doc.SaveStore())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * 250);
}

// The same replacement SaveStore makes (new file, flushed to disk, renamed), without encoding.
void BM_RawWriteReplace(benchmark::State& state) {
    for (auto _ : state) {
        QSaveFile f(Data().rawPath);
        f.open(QIODevice::WriteOnly);
        if (f.write(Data().bytes) != Data().bytes.size() || !f.commit())
            state.SkipWithError("write failed");
    }
    Finish(state);
}

// A plain overwrite in place: no flush to disk, no rename.
void BM_RawWritePlain(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(Data().rawPath);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (f.write(Data().bytes) != Data().bytes.size())
            state.SkipWithError("write failed");
    }
    Finish(state);
}

void BM_EncodeOnly(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(StoreArchive::Encode(Data().records).size());
    Finish(state);
}

void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state) {
        std::list<CSMS> out;
        StoreArchive::Read(Data().bytes, out);
        benchmark::DoNotOptimize(out.size());
        state.PauseTiming();
        out.clear();
        FreshMemory(state);
        state.ResumeTiming();
    }
    Finish(state);
}

BENCHMARK(BM_LoadStore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BuildLookup)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodeOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_HeapFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SaveAfterAdding250)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawWriteReplace)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawWritePlain)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps each benchmark's wall time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (run.iterations <= 0)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.real_accumulated_time / run.iterations;
            else if (run.run_type == Run::RT_Iteration)
                seconds[name] = run.real_accumulated_time / run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const {
        const auto m = medians.find(name);
        if (m != medians.end())
            return m->second;
        const auto s = seconds.find(name);
        return s == seconds.end() ? 0 : s->second;
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> medians;
};

void PrintRatio(const RatioReporter& r, const char* what, const char* to) {
    const double a = r.Seconds(what);
    const double b = r.Seconds(to);
    if (a <= 0 || b <= 0)
        return;
    std::printf("%-16s %10.0f records/s   %5.2fx the time of %s\n", what + 3, kRecords / a, a / b,
                to + 3);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("store file: %d records, %lld bytes\n", kRecords,
                static_cast<long long>(Data().bytes.size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "BM_LoadStore/1", "BM_RawRead/1");
    PrintRatio(reporter, "BM_LoadStore/0", "BM_RawRead/0");
    PrintRatio(reporter, "BM_HeapFloor/1", "BM_RawRead/1");
    PrintRatio(reporter, "BM_SaveStore", "BM_RawWriteReplace");
    PrintRatio(reporter, "BM_SaveStore", "BM_RawWritePlain");
    benchmark::Shutdown();
    return 0;
}
