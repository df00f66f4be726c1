// SPDX-License-Identifier: GPL-3.0-or-later
// The address-book commands: the contact table, the name lookup, rebuilding the stored names
// and adding a contact.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "RecordPrinter.h"
#include "StopOnSignal.h"

#include "contacts/AddContactForm.h"
#include "contacts/CContactTable.h"
#include "contacts/CPhonebookSync.h"
#include "contacts/ContactNameRebuilder.h"
#include "contacts/VCardAddressBook.h"
#include "link/at/CIrdaPort.h"
#include "link/at/CSMSConnection.h"
#include "services/OperationControl.h"
#include "settings/CSetting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The profile's address book and its table, loaded.
struct LoadedTable {
    // Both pointers are borrowed from the profile and are not deleted here. They are meant for use
    // only after Load has returned true.
    VCardAddressBook* book = nullptr;
    CContactTable* table = nullptr;
};

// False after telling why the address book could not be read.
bool Load(CliContext& ctx, LoadedTable& t) {
    // EnsureDataFolder has already printed its own reason, so nothing is added here.
    if (!ctx.EnsureDataFolder())
        return false;
    QString error;
    // The book is set before the table is known to load, so a set book alone does not mean
    // success.
    t.book = &ctx.Profile().AddressBook();
    t.table = ctx.Profile().Contacts(&error);
    if (t.table)
        return true;
    ctx.Err() << "mrsms-cli: " << error << Qt::endl;
    return false;
}

// The kind is cut from the entry text as its last three characters, so it depends on how the entry
// ends. An entry shorter than that is given whole.
QJsonObject RowJson(const CContactEntry& row) {
    return QJsonObject{{"entry", row.m_strEntry},
                       {"name", row.Name()},
                       {"number", row.Number()},
                       {"kind", row.m_strEntry.right(3)},
                       {"categories", row.m_strCategories}};
}

int RunContacts(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("json")}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("contacts takes no arguments"));
    LoadedTable t;
    if (!Load(ctx, t))
        return kExitFailed;
    if (!args.Has(QStringLiteral("json"))) {
        for (const CContactEntry& row : t.table->Rows())
            ctx.Out() << RecordPrinter::Escaped(row.m_strEntry) << "\n";
        return kExitOk;
    }
    // The array is printed even when the table has no rows, so a script then gets "[]" and not
    // empty output.
    QJsonArray rows;
    for (const CContactEntry& row : t.table->Rows())
        rows.append(RowJson(row));
    ctx.Out() << QJsonDocument(rows).toJson(QJsonDocument::Compact) << "\n";
    return kExitOk;
}

int RunLookup(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    // A number typed with spaces arrives as several arguments unless it is quoted, and is refused
    // here.
    if (args.Positional().size() != 1)
        return ctx.UsageError(QStringLiteral("lookup needs one NUMBER"));
    LoadedTable t;
    if (!Load(ctx, t))
        return kExitFailed;
    // Whatever the lookup returns is printed and the exit code is kExitOk, so a script has to
    // judge the text itself.
    ctx.Out() << RecordPrinter::Escaped(t.table->LookupContactName(args.Positional().first()))
              << "\n";
    return kExitOk;
}

int RunRebuildNames(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("rebuild-names takes no arguments"));
    // The store comes first, so a store that is busy or cannot be locked ends the command before
    // the address book is read.
    CMarvosa_smsDoc* store = ctx.StoreToChange();
    if (!store)
        return kExitFailed;
    LoadedTable t;
    if (!Load(ctx, t))
        return kExitFailed;
    const int processed = RebuildContactNames(*store, *t.table, ctx.Ui(), &ctx.GetNotifier());
    // A negative count means that nothing was rebuilt, and the store is then left unmarked. Zero
    // counts as success and goes on to mark it.
    if (processed < 0) {
        ctx.Err() << "mrsms-cli: no names rebuilt" << Qt::endl;
        return kExitFailed;
    }
    // This only sets a mark; the writing is done by FinishStore when the command ends.
    ctx.MarkStoreChanged();
    ctx.Out() << processed << " processed\n";
    return kExitOk;
}

int RunAddContact(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {},
                       {QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("file-as"),
                        QStringLiteral("kind"), QStringLiteral("number"),
                        QStringLiteral("category")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("add-contact takes options only"));
    // Options that were not given arrive here as empty strings and go on to ConfirmSave as they
    // are.
    const QString first = args.Value(QStringLiteral("first"));
    const QString last = args.Value(QStringLiteral("last"));
    const QString kind = args.Value(QStringLiteral("kind"), QStringLiteral("Mobile Number"));
    // The label must match exactly, upper and lower case included, and a wrong one is answered
    // with the full list.
    if (!NumberKinds::Labels().contains(kind))
        return ctx.UsageError(QStringLiteral("--kind is one of: ") +
                              NumberKinds::Labels().join(QStringLiteral(", ")));
    // Without --file-as the first "Save As" choice is taken, as the form preselects it.
    const QStringList choices = AddContactForm::SaveAsChoices(first, last);
    // The list of choices can be empty, and first() must not be called on an empty list. An
    // explicit "--file-as=" stays empty, because the fallback serves only when the option is
    // absent.
    const QString fileAs =
        args.Value(QStringLiteral("file-as"), choices.isEmpty() ? QString() : choices.first());
    const QString number = args.Value(QStringLiteral("number"));
    // The form is confirmed before Load, so an entry that is turned down neither creates the data
    // folder nor reads the address book.
    if (!AddContactForm::ConfirmSave(first, last, fileAs, number, ctx.Ui()))
        return kExitFailed;
    LoadedTable t;
    if (!Load(ctx, t))
        return kExitFailed;
    // The order of the arguments differs from ConfirmSave: here the kind and number come before
    // the file-as name.
    if (!t.table->CreateContact(first, last, kind, number, fileAs,
                                args.Value(QStringLiteral("category")))) {
        ctx.Err() << "mrsms-cli: " << t.table->LastError() << Qt::endl;
        return kExitFailed;
    }
    ctx.Out() << "added " << fileAs << "\n";
    return kExitOk;
}

// The confirmation flags are on when given or when the sync page's settings have them on.
int RunPhonebook(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("confirm-replace"), QStringLiteral("confirm-add")},
                       {QStringLiteral("direction")});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    // The position in this list is cast to CPhonebookSync::Direction below, so "to-pc" becomes 1.
    // The order must follow that enum, and a new direction has to be added to both.
    const QStringList directions = {QStringLiteral("to-phone"), QStringLiteral("to-pc"),
                                    QStringLiteral("both")};
    // Without --direction the value is a null string, which is not in the list, so the index is -1
    // and the usage error follows.
    const int direction = directions.indexOf(args.Value(QStringLiteral("direction")));
    if (direction < 0 || !args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("phonebook needs --direction to-phone|to-pc|both"));
    LoadedTable t;
    if (!Load(ctx, t))
        return kExitFailed;
    const CSetting setting(ctx.Paths());
    // The flag can only switch a confirmation on. When the setting has it on, no argument turns it
    // off for one run.
    const bool confirmReplace = args.Has(QStringLiteral("confirm-replace")) ||
                                setting.GetIsConfirmReplaceSyncContact() != 0;
    const bool confirmAdd =
        args.Has(QStringLiteral("confirm-add")) || setting.GetIsConfirmAddSyncContact() != 0;
    const std::unique_ptr<CSMSConnection> link = ctx.Profile().NewConnection();
    OperationControl control;
    // The signal watcher and the link share this control, which is how a signal reaches the
    // running sync. The watcher needs a name: an unnamed object would be gone before the sync
    // starts.
    const StopOnSignal stop(control);
    link->SetControl(&control);
    CIrdaPort port(ctx.GetClock());
    // The sync's steps are said as the link's are (shown with --verbose).
    CPhonebookSync sync(*link, port, *t.book, *t.table, ctx.Ui(), &ctx.GetNotifier(),
                        [&ctx](const QString& text) { ctx.Ui().SetStatus(text); });
    const bool finished = sync.SyncPhoneBook(static_cast<CPhonebookSync::Direction>(direction),
                                             confirmReplace, confirmAdd);
    // The status is printed for a failed sync as well, so standard output has a line in both
    // cases.
    ctx.Out() << sync.m_strStatus << "\n";
    // The boxes of the link name no device; the reason line does.
    const QString why = link->LastFailure();
    // The reason is left out when it equals the last error the user interface has, so the same
    // text is not printed twice.
    if (!finished && !why.isEmpty() && why != ctx.Ui().LastError())
        ctx.Err() << "mrsms-cli: " << why << Qt::endl;
    // What could not be written is told even after a finished sync, and does not change the exit
    // code.
    if (!sync.NotWritten().isEmpty())
        ctx.Err() << "mrsms-cli: " << sync.NotWritten() << Qt::endl;
    return finished ? kExitOk : kExitFailed;
}

// Building these objects is what adds the commands; nothing else in this file uses their names.
const CliCommandRegistrar kContacts(QStringLiteral("contacts"), QStringLiteral("contacts [--json]"),
                                    RunContacts);
const CliCommandRegistrar kLookup(QStringLiteral("lookup"), QStringLiteral("lookup NUMBER"),
                                  RunLookup);
const CliCommandRegistrar kRebuildNames(QStringLiteral("rebuild-names"),
                                        QStringLiteral("rebuild-names"), RunRebuildNames);
// The usage is only text for the help. The accepted options come from the list in RunAddContact,
// so a new option belongs in both places.
const CliCommandRegistrar kAddContact(
    QStringLiteral("add-contact"),
    QStringLiteral("add-contact --first F --last L [--file-as A] [--kind LABEL] --number N "
                   "[--category C]"),
    RunAddContact);
const CliCommandRegistrar kPhonebook(
    QStringLiteral("phonebook"),
    QStringLiteral("phonebook --direction to-phone|to-pc|both [--confirm-replace] [--confirm-add]"),
    RunPhonebook);

} // namespace
