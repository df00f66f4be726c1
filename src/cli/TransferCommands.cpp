// SPDX-License-Identifier: GPL-3.0-or-later
// The template lists and the export and import of message files.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "StopOnSignal.h"

#include "app/TextTemplates.h"
#include "services/OperationControl.h"
#include "transfer/SmsExporter.h"
#include "transfer/SmsImporter.h"

namespace {

// The row of the listed text: the same text, else the same text in another case; -1 when none.
int RowOf(const QStringList& texts, const QString& text) {
    // The exact search runs first, so when both "Ok" and "OK" are listed, deleting "OK" takes that
    // row and not the earlier "Ok". The second pass gives the first row that differs in case
    // alone.
    const int exact = static_cast<int>(texts.indexOf(text));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Checks the arguments, opens the one list they name, makes at most one edit, saves it and prints
// the texts as they then stand. A failed edit or save returns before the printing, so output on
// stdout means the command succeeded.
int RunTemplates(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {QStringLiteral("add"), QStringLiteral("delete")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (args.Positional().size() != 1)
        return ctx.UsageError(QStringLiteral("templates needs mytext or quickreply"));
    const QString which = args.Positional().first().toLower();
    QString kind;
    if (which == QStringLiteral("mytext"))
        kind = CTextTemplates::MyTextKind();
    else if (which == QStringLiteral("quickreply"))
        kind = CTextTemplates::QuickReplyKind();
    else
        return ctx.UsageError(QStringLiteral("unknown template list ") + args.Positional().first());
    const bool add = args.Has(QStringLiteral("add"));
    const bool remove = args.Has(QStringLiteral("delete"));
    if (add && remove)
        return ctx.UsageError(QStringLiteral("give either --add or --delete"));

    QString error;
    // Comes before the list is opened, since its file lies under the folders made sure of here.
    if (!ctx.Paths().EnsureFolders(&error)) {
        ctx.Err() << error << Qt::endl;
        return kExitFailed;
    }
    const QString path = kind == CTextTemplates::MyTextKind() ? ctx.Paths().MyTextPath()
                                                              : ctx.Paths().QuickReplyPath();
    CTextTemplates list(kind, path, &ctx.Ui());
    list.Open();
    if (list.Unread())
        return kExitFailed; // the message named the file and what is wrong with it
    if (add) {
        const QString text = args.Value(QStringLiteral("add"));
        // A refused text returns before Save, so the list's file is not written. Add decides what
        // is refused; the message below names its reasons.
        if (!list.Add(text)) {
            ctx.Err()
                << "mrsms-cli: not added: the text is empty, holds a line break, or a listed text "
                   "begins with it"
                << Qt::endl;
            return kExitFailed;
        }
    } else if (remove) {
        // The row is looked up in the opened list and handed straight to Delete, with no edit
        // between that could shift the rows.
        const int row = RowOf(list.Texts(), args.Value(QStringLiteral("delete")));
        if (row < 0) {
            ctx.Err() << "mrsms-cli: no such text in " << kind << Qt::endl;
            return kExitFailed;
        }
        list.Delete({row});
    }
    // A plain listing skips Save, so it does not write the file.
    if ((add || remove) && !list.Save())
        return kExitFailed;
    for (const QString& text : list.Texts())
        ctx.Out() << text << "\n";
    return kExitOk;
}

// Writes the records of the store to one text file and prints the path used. It asks for Store,
// not StoreToChange as the import does, because it changes no record.
int RunExport(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    // An empty name is refused here, before an extension could turn it into a path of its own.
    if (args.Positional().size() != 1 || args.Positional().first().isEmpty())
        return ctx.UsageError(QStringLiteral("export needs one FILE"));
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store)
        return kExitFailed;
    // The path may differ from the argument, so this one is used for the place check, the writing
    // and the line printed at the end.
    const QString path = SmsExporter::WithTxtExtension(args.Positional().first());
    SmsExporter exporter(ctx.Ui());
    if (!exporter.Export(store->Records(), path, ctx.Paths().PlaceOf(path)))
        return kExitFailed;
    ctx.Out() << path << "\n";
    return kExitOk;
}

// Reads one message file into the store and reports the counts. The arguments, the format among
// them, are checked before StoreToChange, so a usage error does not get as far as the store.
int RunImport(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {QStringLiteral("format")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (args.Positional().size() != 1)
        return ctx.UsageError(QStringLiteral("import needs one FILE"));
    // Without --format the name "own" is looked up. A name the parser does not know gives an empty
    // optional, which is a usage error and not a fallback to "own".
    const std::optional<ImportFormat> format = ImportLineParser::FormatFromName(
        args.Value(QStringLiteral("format"), QStringLiteral("own")));
    if (!format)
        return ctx.UsageError(QStringLiteral("--format is own, simple or mphone"));
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store)
        return kExitFailed;

    // Only MPhone lines carry no sender name of their own.
    const NameLookup lookup = *format == ImportFormat::MPhone ? ctx.ContactNames() : NoLookup;

    SmsImporter importer(*store, ctx.Ui(), lookup, &ctx.GetNotifier());
    // Ctrl-C stops before the next line; what was read is kept and saved.
    OperationControl control;
    // Declared after control and so destroyed before it: the signal handling does not outlive the
    // flag it sets.
    const StopOnSignal stop(control);
    importer.SetCancelCheck([&control] { return control.Cancelled(); });
    // The importer saves the store itself, once.
    const bool ok = importer.Import(args.Positional().first(), *format);
    // Read whatever Import returned, so a stopped or failed import still prints how far it came;
    // the exit code alone tells the two apart.
    const SmsImporter::Result& r = importer.LastResult();
    ctx.Out() << r.lines << " lines, " << r.added << " added, " << r.duplicates
              << " already stored, " << r.unreadable << " unreadable\n";
    for (const QString& note : r.notes.Texts())
        ctx.Out() << note << "\n";
    return ok ? kExitOk : kExitFailed;
}

// These three objects are built during static initialisation, so the commands are known by the
// time main looks one up by name. The second text is the usage line that main prints for --help.
const CliCommandRegistrar kTemplates(QStringLiteral("templates"),
                                     QStringLiteral("templates mytext|quickreply [--add TEXT | "
                                                    "--delete TEXT]"),
                                     RunTemplates);
const CliCommandRegistrar kExport(QStringLiteral("export"), QStringLiteral("export FILE"),
                                  RunExport);
const CliCommandRegistrar kImport(QStringLiteral("import"),
                                  QStringLiteral("import FILE [--format own|simple|mphone]"),
                                  RunImport);

} // namespace
