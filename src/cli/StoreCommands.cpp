// SPDX-License-Identifier: GPL-3.0-or-later
// The store's own commands: listing it, checking a store file, emptying a folder or the store.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "DeliveryLookup.h"
#include "RecordPrinter.h"

#include "app/StoreArchive.h"
#include "app/StoreMenuCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

// Each command checks its arguments, does its work and turns the outcome into an exit code.
// Listing takes the store for reading, while the two deleting commands take it through
// StoreToChange and call MarkStoreChanged only once the deletion has gone through. The file check
// goes round the context's store and reads the named file by itself. Results go to Out and failure
// messages to Err, so piped output is not mixed with them.
int RunList(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("json")}, {QStringLiteral("folder")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("list takes no arguments"));
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store)
        return kExitFailed;
    // The option's presence decides, not its value, so a folder given as an empty text still
    // filters.
    const bool filtered = args.Has(QStringLiteral("folder"));
    const QString folder = args.Value(QStringLiteral("folder"));
    const bool json = args.Has(QStringLiteral("json"));
    // One record at a time, JSON too: the listing never holds a copy of the store.
    QTextStream& out = ctx.Out();
    QString item;
    // Filled only for JSON, since the line form shows no delivery; it may be dereferenced only
    // where json is true.
    std::optional<DeliveryLookup> delivery;
    if (json) {
        out << '[';
        delivery.emplace(ctx.Paths());
    }
    // One object serves the whole loop. When Of returns false a null pointer is passed on, so an
    // earlier record's delivery is not printed with this one.
    QJsonObject deliveryObject;
    bool first = true;
    for (const CSMS& r : store->Records()) {
        if (filtered && !r.IsInFolder(folder))
            continue;
        if (json) {
            item.truncate(0); // keeps its capacity for the next record
            // first is cleared only by a printed record, so records skipped by the folder filter
            // leave no stray comma.
            if (!first)
                item += QLatin1Char(',');
            RecordPrinter::AppendJson(item, r,
                                      delivery->Of(r, deliveryObject) ? &deliveryObject : nullptr);
            out << item;
        } else {
            out << RecordPrinter::Line(r) << "\n";
        }
        first = false;
    }
    if (json)
        out << "]\n";
    // Whatever records the store holds are printed first; that loading failed, and the list may be
    // incomplete, shows here in the exit code.
    return store->LoadFailed() ? kExitFailed : kExitOk;
}

// Reads a store file without touching it, not even to set it aside.
int RunStoreCheck(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (args.Positional().size() != 1)
        return ctx.UsageError(QStringLiteral("store-check needs one FILE"));
    const QString path = args.Positional().first();
    // A device or a pipe could be read for ever (/dev/zero) or block (a FIFO).
    const QFileInfo info(path);
    // A missing file passes this test and fails at open, which supplies the system's own reason.
    if (info.exists() && !info.isFile()) {
        ctx.Err() << path << ": cannot be opened: it is not a regular file" << Qt::endl;
        return kExitFailed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        ctx.Err() << path << ": cannot be opened: " << file.errorString() << Qt::endl;
        return kExitFailed;
    }
    // Read as a stream, keeping no record: a large file costs no more memory than a small one.
    quint32 count = 0;
    QString error;
    StoreArchive::Layout layout;
    const bool read = StoreArchive::Check(file, file.size(), count, &error, &layout);
    // Looked at before the result of the check: a read error can make the check fail as well, and
    // would otherwise be reported as damage to the file.
    if (file.error() != QFileDevice::NoError) {
        ctx.Err() << path << ": cannot be read: " << file.errorString() << Qt::endl;
        return kExitFailed;
    }
    if (!read) {
        ctx.Err() << path << ": damaged: " << error << Qt::endl;
        return kExitFailed;
    }
    ctx.Out() << count << " records\n";
    // Extra bytes do not fail the check: a file of 1000 bytes whose records end at 940 reports 60
    // and still exits with kExitOk.
    if (layout.recordsEnd < file.size()) {
        ctx.Out() << (file.size() - layout.recordsEnd)
                  << " bytes after the last record are not part of the store (left by a save that "
                     "did not finish; the next save drops them)\n";
    }
    return kExitOk;
}

int RunDeleteFolder(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (args.Positional().size() != 1)
        return ctx.UsageError(QStringLiteral("delete-folder needs one NAME"));
    // An empty result means the name is not a known folder. From here on the returned name is
    // used, not the typed one.
    const QString folder = StoreMenuCommands::FolderName(args.Positional().first());
    if (folder.isEmpty())
        return ctx.UsageError(QStringLiteral("the folder is one of Inbox, Outbox, Sent, Drafts"));
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store)
        return kExitFailed;
    const int removed = StoreMenuCommands(*store, ctx.Ui()).DeleteFolder(folder);
    // Only a negative count means failure. 0 is a success, so an empty folder is reported as "0
    // deleted from" and its name.
    if (removed < 0) {
        ctx.Err() << "mrsms-cli: nothing deleted" << Qt::endl;
        return kExitFailed;
    }
    ctx.MarkStoreChanged();
    ctx.Out() << removed << " deleted from " << folder << "\n";
    return kExitOk;
}

int RunReset(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("reset takes no arguments"));
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store)
        return kExitFailed;
    // Taken before the reset, because afterwards the store no longer has the records to count.
    const int count = store->Count();
    if (!StoreMenuCommands(*store, ctx.Ui()).ResetAll()) {
        ctx.Err() << "mrsms-cli: nothing deleted" << Qt::endl;
        return kExitFailed;
    }
    ctx.MarkStoreChanged();
    ctx.Out() << count << " deleted\n";
    return kExitOk;
}

const CliCommandRegistrar kList(QStringLiteral("list"),
                                QStringLiteral("list [--folder F] [--json]"), RunList);
const CliCommandRegistrar kStoreCheck(QStringLiteral("store-check"),
                                      QStringLiteral("store-check FILE"), RunStoreCheck);
const CliCommandRegistrar kDeleteFolder(QStringLiteral("delete-folder"),
                                        QStringLiteral("delete-folder NAME"), RunDeleteFolder);
const CliCommandRegistrar kReset(QStringLiteral("reset"), QStringLiteral("reset"), RunReset);

} // namespace
