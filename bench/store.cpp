// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving stores of 100,000 and 1,000,000 messages of 160 characters, next to reading
// the same bytes and writing them safely (AtomicFile: write, flush, fsync, rename) without
// decoding or encoding them; and the heap a loaded record takes besides its text.
#include "BenchMessage.h"
#include "app/CMarvosa_smsDoc.h"
#include "app/StoreArchive.h"
#include "services/AtomicFile.h"
#include "services/DataPaths.h"
#include "services/RecordingUserInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kContacts = 2000; // each with a name and a number that repeat across the store
const int kSizes[] = {100000, 1000000};

CSMS MakeRecord(int i) {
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
    return r;
}

// A store file of count records in a folder of its own, and its bytes.
struct Fixture {
    explicit Fixture(int count) : records(count) {
        paths.EnsureFolders();
        RecordingUserInterface ui;
        CMarvosa_smsDoc doc(paths, ui);
        std::vector<CSMS> batch;
        for (int i = 0; i < count; ++i) {
            batch.push_back(MakeRecord(i));
            if (batch.size() == 10000 || i == count - 1) {
                doc.AddRecords(batch);
                batch.clear();
            }
        }
        QString why;
        if (!doc.WriteCopy(storePath, &why))
            std::fprintf(stderr, "%s\n", qPrintable(why));
        QFile f(storePath);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
        ::fsync(f.handle());
    }
    int records;
    QTemporaryDir dir;
    DataPaths paths = DataPaths::InFolder(dir.path());
    QString storePath = paths.StorePath();
    QString rawPath = paths.File(QStringLiteral("raw.dat"));
    QByteArray bytes;
};

Fixture& Data(int count) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& f = fixtures[count];
    if (!f)
        f = std::make_unique<Fixture>(count);
    return *f;
}

void Finish(benchmark::State& state, const Fixture& d) {
    state.SetItemsProcessed(state.iterations() * d.records);
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}

// Gives the freed memory back to the system before the next round, so that each load gets
// fresh pages as the program's one load at start-up does (and the allocator settles the frees
// outside the timing).
void FreshMemory() {
    malloc_trim(0);
}

// Bytes of the heap in use, as glibc counts them over all its arenas: chunks with their size
// fields, large blocks mapped on their own included.
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// What glibc takes for the text of a record: the string's 16-byte header, the units and their
// terminating zero, its 8-byte size field, rounded up to 16.
double TextHeapBytes(const StoreRecords& records) {
    double total = 0;
    for (const CSMS& r : records) {
        if (!r.m_strText.isEmpty())
            total += ((16 + 2 * (r.m_strText.size() + 1) + 8 + 15) / 16) * 16;
    }
    return total;
}

// The load as the program makes it: file to records, with the duplicate index.
void BM_LoadStore(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    for (auto _ : state) {
        auto doc = std::make_unique<CMarvosa_smsDoc>(d.paths, ui);
        const double heapBefore = HeapInUse();
        if (!doc->LoadStore() || doc->Count() != d.records)
            state.SkipWithError("load failed");
        state.PauseTiming(); // freeing the records is not part of loading
        const double perRecord = (HeapInUse() - heapBefore) / d.records;
        state.counters["heap_B_per_record"] = perRecord;
        state.counters["besides_text_B"] = perRecord - TextHeapBytes(doc->Records()) / d.records;
        doc.reset();
        FreshMemory();
        state.ResumeTiming();
    }
    Finish(state, d);
}

void BM_RawRead(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    for (auto _ : state) {
        QFile f(d.storePath);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.read(f.size());
        if (bytes.size() != d.bytes.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.constData());
        state.PauseTiming();
        f.close();
        FreshMemory();
        state.ResumeTiming();
    }
    Finish(state, d);
}

// A full save: a record changed, so the file is written whole, not appended to.
void BM_SaveStore(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc(d.paths, ui);
    if (!doc.LoadStore())
        state.SkipWithError("load failed");
    const RecordId first = doc.Records().begin().Id();
    bool read = false;
    for (auto _ : state) {
        state.PauseTiming();
        read = !read;
        doc.MarkRead(first, read);
        state.ResumeTiming();
        if (!doc.SaveStore())
            state.SkipWithError("save failed");
    }
    Finish(state, d);
}

// The same bytes written as SaveStore writes a file, without encoding them.
void BM_SafeWrite(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    for (auto _ : state) {
        AtomicFile f(d.rawPath);
        if (!f.Open() || !f.Write(d.bytes) || !f.Commit())
            state.SkipWithError(qPrintable(f.Error()));
    }
    Finish(state, d);
}

void BM_EncodeOnly(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc(d.paths, ui);
    if (!doc.LoadStore())
        state.SkipWithError("load failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(StoreArchive::Encode(doc.Records()).size());
    Finish(state, d);
}

// The save after a retrieval of 250 messages into the store read from its file: the new
// records are appended.
void BM_SaveAfterAdding250(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    QTemporaryDir dir;
    const DataPaths paths = DataPaths::InFolder(dir.path());
    paths.EnsureFolders();
    for (auto _ : state) {
        state.PauseTiming();
        {
            QFile f(paths.StorePath());
            f.open(QIODevice::WriteOnly);
            f.write(d.bytes);
            f.flush();
            ::fsync(f.handle()); // on disk long since, as a store file is
        }
        auto doc = std::make_unique<CMarvosa_smsDoc>(paths, ui);
        if (!doc->LoadStore())
            state.SkipWithError("load failed");
        for (int i = 0; i < 250; ++i)
            doc->AddRecord(MakeRecord(d.records + i));
        state.ResumeTiming();
        if (!doc->SaveStore())
            state.SkipWithError("save failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 250);
}

// The retrieval's duplicate test against a loaded store: one message not stored yet.
void BM_DuplicateTest(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    CMarvosa_smsDoc doc(d.paths, ui);
    if (!doc.LoadStore())
        state.SkipWithError("load failed");
    const CSMS probe = MakeRecord(d.records + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.IsAlreadyStored(probe));
}

// The import's duplicate test, whose index is built on its first use: that first use.
void BM_FirstKeyLookup(benchmark::State& state) {
    Fixture& d = Data(int(state.range(0)));
    RecordingUserInterface ui;
    const CSMS probe = [] {
        CSMS r = MakeRecord(1);
        r.SetKey();
        return r;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CMarvosa_smsDoc>(d.paths, ui);
        if (!doc->LoadStore())
            state.SkipWithError("load failed");
        const double heapBefore = HeapInUse();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->HasKey(probe.m_strKey));
        state.PauseTiming();
        state.counters["heap_B_per_record"] = (HeapInUse() - heapBefore) / d.records;
        doc.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadStore)->Apply(Sizes)->MinTime(2)->UseRealTime(); // the load runs on a thread
BENCHMARK(BM_RawRead)->Apply(Sizes)->MinTime(2);
BENCHMARK(BM_SaveStore)->Apply(Sizes)->MinTime(2);
BENCHMARK(BM_SafeWrite)->Apply(Sizes)->MinTime(2);
BENCHMARK(BM_EncodeOnly)->Apply(Sizes)->MinTime(1);
BENCHMARK(BM_SaveAfterAdding250)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_DuplicateTest)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstKeyLookup)->Apply(Sizes)->Iterations(3);

// Keeps each benchmark's wall time per iteration and its counters for the figures printed at
// the end.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median, reported after the runs, stands for them.
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.iterations <= 0 || (!median && run.run_type != Run::RT_Iteration))
                continue;
            seconds[name] = run.real_accumulated_time / run.iterations;
            for (const auto& [counter, value] : run.counters)
                counters[name + ":" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Seconds(const std::string& name) const {
        const auto s = seconds.find(name);
        return s == seconds.end() ? 0 : s->second;
    }
    double Counter(const std::string& name, const std::string& counter) const {
        const auto c = counters.find(name + ":" + counter);
        return c == counters.end() ? -1 : c->second;
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> counters;
};

double Ratio(const FigureReporter& r, const std::string& what, const std::string& to) {
    const double a = r.Seconds(what);
    const double b = r.Seconds(to);
    return a > 0 && b > 0 ? a / b : -1;
}

void PrintFigures(const FigureReporter& r) {
    std::printf("\n%-10s %14s %14s %12s %12s\n", "records", "heap/record", "besides text",
                "load/read", "save/write");
    for (const int n : kSizes) {
        const std::string arg = "/" + std::to_string(n);
        const std::string load = "BM_LoadStore" + arg;
        if (r.Seconds(load) <= 0 && r.Seconds("BM_SaveStore" + arg) <= 0)
            continue;
        std::printf("%-10d %12.0f B %12.0f B %11.2fx %11.2fx\n", n,
                    r.Counter(load, "heap_B_per_record"), r.Counter(load, "besides_text_B"),
                    Ratio(r, load, "BM_RawRead" + arg),
                    Ratio(r, "BM_SaveStore" + arg, "BM_SafeWrite" + arg));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintFigures(reporter);
    benchmark::Shutdown();
    return 0;
}
