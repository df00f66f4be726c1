// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding the names of a store of 100,000 messages from an address book of 5,000 contacts,
// and one lookup through the index next to the linear walk it replaces. Before timing, every
// number of the store is looked up both ways and the answers compared.
#include "app/CMarvosa_smsDoc.h"
#include "contacts/CContactTable.h"
#include "contacts/ContactNameRebuilder.h"
#include "contacts/VCardAddressBook.h"
#include "contacts/VCardWriter.h"
#include "services/DataPaths.h"
#include "services/SecureFile.h"
#include "services/UserInterface.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kContacts = 5000;
constexpr int kRecords = 100000;

// Answers Yes and shows nothing, so that only the work is timed.
class SilentUi : public UserInterface {
public:
    MsgAnswer MessageBox(const QString&, const QString&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Yes;
    }
    void SetStatus(const QString&) override {}
    void SetWaitCursor(bool) override {}
};

QString Digits(QRandomGenerator& rng, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + rng.bounded(10));
    return s;
}

struct World {
    QTemporaryDir dir;
    SilentUi ui;
    std::unique_ptr<VCardAddressBook> book;
    std::unique_ptr<CContactTable> table;
    std::unique_ptr<CMarvosa_smsDoc> store;
    std::vector<QString> subscribers; // national numbers without the 0
    QStringList queries;
};

// An address book written as a 3.0 file and read back: mobiles in international form, home
// numbers in national form, some business numbers.
void MakeBook(World& w, QRandomGenerator& rng) {
    QByteArray bytes;
    for (int i = 0; i < kContacts; ++i) {
        const QString subscriber = QStringLiteral("8") + Digits(rng, 9 + rng.bounded(2));
        w.subscribers.push_back(subscriber);
        NewContact c;
        c.firstName = QStringLiteral("First%1").arg(i);
        c.lastName = QStringLiteral("Last%1").arg(i);
        c.fileAs = c.lastName + QStringLiteral(", ") + c.firstName;
        c.kind = NumberKind::Mobile;
        c.number = QStringLiteral("+62 ") + subscriber;
        bytes += VCardWriter::NewCard(c, "3.0", "\r\n");
    }
    const QString path = w.dir.filePath(QStringLiteral("contacts.vcf"));
    SecureFile::WriteAtomic(path, bytes);
    w.book = std::make_unique<VCardAddressBook>(path);
    w.table = std::make_unique<CContactTable>(*w.book, w.ui);
    w.table->LoadContacts();
    // Second numbers on every third contact, home and business, through the writer.
    for (int i = 0; i < kContacts; i += 3) {
        w.table->SetContactNumber(QStringLiteral("Home"), QStringLiteral("021 ") + Digits(rng, 7),
                                  QStringLiteral("Last%1, First%1").arg(i));
    }
    w.table->LoadContacts();
}

// Received messages from contacts in national and international form, from strangers and
// from service numbers; written ones to one or several recipients.
void MakeStore(World& w, QRandomGenerator& rng) {
    w.store = std::make_unique<CMarvosa_smsDoc>(DataPaths::InFolder(w.dir.path()), w.ui);
    for (int i = 0; i < kRecords; ++i) {
        const QString& known = w.subscribers[rng.bounded(kContacts)];
        QString number;
        switch (rng.bounded(5)) {
        case 0:
            number = QStringLiteral("0") + known;
            break;
        case 1:
            number = QStringLiteral("+62") + known;
            break;
        case 2:
            number = QStringLiteral("+1") + Digits(rng, 10);
            break;
        case 3:
            number = Digits(rng, 3 + rng.bounded(3));
            break;
        default:
            number = QStringLiteral("0") + known + QStringLiteral(";+62") +
                     w.subscribers[rng.bounded(kContacts)];
        }
        CSMS r;
        if (i % 2) {
            r.m_strFrom = number;
            r.m_strFromNumber = number;
        } else {
            r.m_strToNumber = number;
        }
        w.store->AddRecord(r);
        w.queries << number.split(QLatin1Char(';'));
    }
}

World& TheWorld() {
    static World* world = [] {
        auto* w = new World;
        QRandomGenerator rng(5000100000u);
        MakeBook(*w, rng);
        MakeStore(*w, rng);
        return w;
    }();
    return *world;
}

void BM_RebuildContactNames(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(RebuildContactNames(*w.store, *w.table, w.ui));
    state.counters["records"] = w.store->Count();
    state.counters["rows"] = static_cast<double>(w.table->Rows().size());
}

void BM_LookupIndexed(benchmark::State& state) {
    World& w = TheWorld();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.table->LookupContactName(w.queries[i++ % w.queries.size()]));
}

void BM_LookupLinear(benchmark::State& state) {
    World& w = TheWorld();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LinearLookupContactName(w.table->Rows(), w.queries[i++ % w.queries.size()]));
}

void BM_LoadContacts(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.table->LoadContacts());
}

BENCHMARK(BM_RebuildContactNames)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LookupIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupLinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadContacts)->Unit(benchmark::kMillisecond);

// Every number of the store, through the index and through the walk.
bool AnswersAgree() {
    World& w = TheWorld();
    int matched = 0;
    for (const QString& q : w.queries) {
        const QString fast = w.table->LookupContactName(q);
        if (fast != LinearLookupContactName(w.table->Rows(), q)) {
            std::fprintf(stderr, "lookup differs for %s\n", qPrintable(q));
            return false;
        }
        matched += fast != NormalizeNumber(q);
    }
    std::printf("index and linear rule agree on %lld numbers (%d named)\n",
                static_cast<long long>(w.queries.size()), matched);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!AnswersAgree())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
