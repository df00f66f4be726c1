// SPDX-License-Identifier: GPL-3.0-or-later
// Import of a 20,000-line file into a store of 100,000 records, and export of that store.
#include "app/CMarvosa_smsDoc.h"
#include "services/RecordingUserInterface.h"
#include "transfer/SmsExporter.h"
#include "transfer/SmsImporter.h"

#include "TempProfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// MakeRecord turns a number into a record, the same one each time, so the number ranges decide
// which import lines the store holds already. Fixture builds the records and the import file once,
// and Data shares them among the benchmarks of import, duplicate test and export. The import
// benchmarks copy the records into a new store each round, with the clock stopped. AddedByWalk
// counts the added lines in a second, plain way to check the importer's count. The blank-line
// benchmark uses a small file and a profile of its own.
constexpr int kStoreRecords = 100000;
constexpr int kFileLines = 20000;
constexpr int kFileDuplicates = 5000; // lines of the file that the store holds already

const QString kFolders[] = {QStringLiteral("Inbox"), QStringLiteral("Sent"),
                            QStringLiteral("Outbox"), QStringLiteral("Drafts")};

// Record i of a long-used store: distinct times, texts of 60 to 160 characters.
CSMS MakeRecord(int i) {
    CSMS r;
    r.m_strFolder = kFolders[i % 4];
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    r.m_strDay = two(1 + i % 28);
    r.m_strMonth = two(1 + (i / 28) % 12);
    // The date repeats after 28 * 12 * 100 = 33,600 records, but the minute has then moved on by
    // 40, so a whole time returns only after 100,800. That is more than the store holds; import
    // lines beyond it can share a time with a stored record and differ from it in their text.
    r.m_strYear = two((i / 336) % 100);
    r.m_strHour = two((i / 7) % 24);
    r.m_strMinute = two((i / 3) % 60);
    r.m_strSecond = two(i % 60);
    // 5,000 contacts, each with 20 records in the store. As 5000 is a multiple of 4, a contact's
    // records all fall in the same folder.
    const QString number = QStringLiteral("+62812%1").arg(i % 5000, 6, 10, QLatin1Char('0'));
    const QString name = QStringLiteral("Contact %1").arg(i % 5000);
    r.SetParty(number, name);
    // The fill alone has 60 to 159 characters and the numbered start comes on top: record 0 has 71
    // in all, record 99999 has 174. The number makes each text unique.
    r.m_strText =
        QStringLiteral("Message %1: ").arg(i) + QString(60 + i % 100, QChar(u'a' + i % 26));
    r.m_bRead = 1;
    r.SetKey(); // as LoadStore leaves it
    return r;
}

// The import file lies in the profile, so the profile has to live as long as the fixture does.
struct Fixture {
    TempProfile profile;
    std::list<CSMS> records;
    QString importFile;

    Fixture() {
        for (int i = 0; i < kStoreRecords; ++i)
            records.push_back(MakeRecord(i));
        // Some messages the store has, the rest new ones.
        std::list<CSMS> lines;
        // Every 20th record of the store: 0, 20, 40 up to 99980. A step that went past
        // kStoreRecords would turn duplicates into new lines.
        for (int i = 0; i < kFileDuplicates; ++i)
            lines.push_back(MakeRecord(i * (kStoreRecords / kFileDuplicates)));
        // Numbers 105000 to 119999, all above the store's last one, 99999, which gives 15,000 new
        // lines.
        for (int i = kFileDuplicates; i < kFileLines; ++i)
            lines.push_back(MakeRecord(kStoreRecords + i));
        importFile = profile.File(QStringLiteral("import.txt"));
        QFile f(importFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(SmsExporter::FileBytes(lines));
    }
};

// Built on the first call, which the benchmarks make before their timed loop. Later ones get the
// same object, so a benchmark must leave its records and import file as they are.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// The duplicate test as a walk of the store per line, to compare results with.
int AddedByWalk(const std::list<CSMS>& store, const QStringList& lines) {
    // A list of its own, so that the caller's store stays unchanged while keys are added.
    std::list<QString> keys;
    for (const CSMS& r : store)
        keys.push_back(r.m_strKey);
    int added = 0;
    for (const QString& line : lines) {
        const CSMS r = ImportLineParser::ParseTabLine(line);
        bool found = false;
        // Goes from the newest key back and stops at the first match. A line that is not stored
        // passes all the keys, 100,000 or more, which makes this walk slow.
        for (auto it = keys.rbegin(); it != keys.rend() && !found; ++it)
            found = *it == r.m_strKey;
        if (!found) {
            // A key just added counts as stored for the lines after it, so a line that occurs
            // twice in the file is added once.
            keys.push_back(r.m_strKey);
            ++added;
        }
    }
    return added;
}

void BM_ImportWithSave(benchmark::State& state) {
    Fixture& d = Data();
    RecordingUserInterface ui;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs a store without the new lines: in one already imported into, they would
        // all be duplicates and the added count would drop to 0.
        CMarvosa_smsDoc store(d.profile.Paths(), ui);
        store.SetRecords(d.records);
        state.ResumeTiming();
        SmsImporter importer(store, ui);
        importer.Import(d.importFile, ImportFormat::Own);
        added = importer.LastResult().added;
        state.PauseTiming();
        // The store is destroyed at the end of the round, when the clock runs again. Emptying it
        // here keeps the freeing of its records out of the time.
        store.RemoveAllRecords(); // not part of the import
        state.ResumeTiming();
    }
    state.counters["added"] = added;
    state.counters["lines/s"] = benchmark::Counter(kFileLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportWithSave)->Unit(benchmark::kMillisecond);

// Reading, parsing and the duplicate test alone, without saving the store.
void BM_ImportLines(benchmark::State& state) {
    Fixture& d = Data();
    RecordingUserInterface ui;
    QStringList lines;
    QString error;
    // Read once outside the timing for the walk after the loop; the timed rounds read the file
    // again for themselves.
    SmsImporter::ReadFile(d.importFile, ImportFormat::Own, lines, error);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CMarvosa_smsDoc store(d.profile.Paths(), ui);
        store.SetRecords(d.records);
        state.ResumeTiming();
        QStringList read;
        SmsImporter::ReadFile(d.importFile, ImportFormat::Own, read, error);
        added = SmsImporter(store, ui).AddLines(read, ImportFormat::Own).added;
        state.PauseTiming();
        store.RemoveAllRecords();
        state.ResumeTiming();
    }
    // Runs after the loop, so its time is not counted. It starts from the same records as each
    // round did, so both counts must be equal; the one compared is that of the last round.
    const int walked = AddedByWalk(d.records, lines);
    if (walked != added)
        state.SkipWithError("the index and the walk disagree");
    state.counters["added"] = added;
    state.counters["added_by_walk"] = walked;
}
BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond);

// The same duplicate test walking the store for every line, as a reference.
void BM_DuplicateTestByWalk(benchmark::State& state) {
    Fixture& d = Data();
    QStringList lines;
    QString error;
    SmsImporter::ReadFile(d.importFile, ImportFormat::Own, lines, error);
    for (auto _ : state)
        benchmark::DoNotOptimize(AddedByWalk(d.records, lines));
}
// A single round, because each one repeats the whole walk for 20,000 lines.
BENCHMARK(BM_DuplicateTestByWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Export(benchmark::State& state) {
    Fixture& d = Data();
    RecordingUserInterface ui;
    const QString path = d.profile.File(QStringLiteral("export.txt"));
    for (auto _ : state)
        SmsExporter(ui).Export(d.records, path);
    state.counters["records/s"] = benchmark::Counter(kStoreRecords, benchmark::Counter::kIsRate);
    // Each round exports to the same path, so this is the size of one export, in units of
    // 1,000,000 bytes.
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

// An MPhone file of blank lines (CR LF) of the given size around two messages, read whole
// through the import: it must take time in proportion to its size.
void BM_ImportMPhoneBlankLines(benchmark::State& state) {
    TempProfile profile;
    const QString path = profile.File(QStringLiteral("blank.csv"));
    const qint64 bytes = state.range(0);
    {
        // The inner block closes the file before the import opens it, so that no written data is
        // still waiting in the buffer.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the input");
        const QByteArray block = QByteArray("\r\n").repeated(1 << 16);
        f.write("One,x,+1,2006/01/02 03:04:05\r\n");
        // Whole blocks of 131,072 bytes are written until the size is reached: 10 << 20 takes 80
        // of them. A size between two multiples is rounded up.
        for (qint64 n = 0; n < bytes; n += block.size())
            f.write(block);
        f.write("Two,x,+2,2006/01/02 03:04:06\r\n");
    }
    RecordingUserInterface ui;
    int added = 0;
    for (auto _ : state) {
        // A new store that loads nothing, so both messages are new to it in each round.
        CMarvosa_smsDoc store(profile.Paths(), ui);
        SmsImporter importer(store, ui);
        importer.Import(path, ImportFormat::MPhone);
        added = importer.LastResult().added;
    }
    // The second message comes after all the blank lines, so a count of 2 shows that the import
    // got to the end of the file.
    if (added != 2)
        state.SkipWithError("the two messages were not imported");
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.counters["MB/s"] = benchmark::Counter(QFileInfo(path).size() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
// The size doubles from one run to the next, so the time should about double too; a fourfold rise
// would mean quadratic work.
BENCHMARK(BM_ImportMPhoneBlankLines)
    ->Arg(10 << 20)
    ->Arg(20 << 20)
    ->Arg(40 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the library's own options out of the arguments, so it has to come before the run. If a
    // filter picks only the blank-line benchmark, Data is not called and the large fixture is not
    // built.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
