// SPDX-License-Identifier: GPL-3.0-or-later
// The messages by the other party: every conversation, or one of them in time order.
#include "CliArgs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "DeliveryLookup.h"
#include "RecordPrinter.h"

#include "app/ConversationList.h"
#include "app/PartyKey.h"
#include "contacts/CContactTable.h"
#include "contacts/PartyNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace {

// The address book by party key; an address book that cannot be read is named on stderr and
// names nobody.
PartyNames NamesOf(CliContext& ctx) {
    QString error;
    const CContactTable* table = ctx.Profile().Contacts(&error);
    if (!table) {
        // A null table without an error text passes in silence, and the conversations are then
        // shown by address.
        if (!error.isEmpty())
            ctx.Err() << "mrsms-cli: " << error << Qt::endl;
        return PartyNames();
    }
    return PartyNames(table->Rows());
}

// Trimming also drops the "\r" of a "\r\n" line end: "Hello\r\nBob" gives "Hello". A text that
// starts with a line break gives an empty string.
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

// All six fields go into one arg() call, which replaces the markers in a single pass, so a "%1"
// inside a field is not replaced in turn.
QString When(const CSMS& r) {
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(r.m_strDay, r.m_strMonth, r.m_strYear, r.m_strHour, r.m_strMinute, r.m_strSecond);
}

// The "delivery" key is added only when the lookup has an answer, so a missing key means that
// nothing is known.
QJsonObject RecordJson(const CSMS& r, const DeliveryLookup& delivery) {
    QJsonObject o = RecordPrinter::Json(r);
    QJsonObject state;
    if (delivery.Of(r, state))
        o.insert(QStringLiteral("delivery"), state);
    return o;
}

int RunConversations(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("json")}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    if (!args.Positional().isEmpty())
        return ctx.UsageError(QStringLiteral("conversations takes no arguments"));
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store)
        return kExitFailed;
    const ConversationList list = ConversationList::Of(store->Records());
    const PartyNames names = NamesOf(ctx);
    const bool json = args.Has(QStringLiteral("json"));
    // The delivery log is read only for JSON output, the one form that shows it. The optional
    // stays empty otherwise and must not be dereferenced outside the json branches.
    std::optional<DeliveryLookup> delivery;
    if (json)
        delivery.emplace(ctx.Paths());
    QJsonArray all;
    for (int index : list.NewestFirst()) {
        const ConversationList::Conversation& c = list.At(index);
        const std::optional<CSMS> last = store->Record(c.last);
        // A conversation whose last record cannot be fetched is left out of both output forms.
        if (!last)
            continue;
        const QString name = names.Name(c.key);
        if (json) {
            all.append(QJsonObject{{QStringLiteral("party"), c.address},
                                   {QStringLiteral("name"), name},
                                   {QStringLiteral("count"), c.count},
                                   {QStringLiteral("unread"), c.unread},
                                   {QStringLiteral("last"), RecordJson(*last, *delivery)}});
            continue;
        }
        // A known party reads like "Ann <+123>", an unknown one just "+123".
        const QString who =
            name.isEmpty() ? c.address : name + QStringLiteral(" <") + c.address + QLatin1Char('>');
        // The fields are joined by tabs, so those with text from records or contacts are escaped
        // first; the two counts are built here and need no escaping.
        const QStringList fields{RecordPrinter::Escaped(When(*last)), RecordPrinter::Escaped(who),
                                 QStringLiteral("%1 messages").arg(c.count),
                                 QStringLiteral("%1 unread").arg(c.unread),
                                 RecordPrinter::Escaped(FirstLine(last->m_strText))};
        ctx.Out() << fields.join(QLatin1Char('\t')) << "\n";
    }
    if (json)
        ctx.Out() << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)) << "\n";
    // Whatever was loaded has been printed by now; a load that failed still shows in the exit
    // code.
    return store->LoadFailed() ? kExitFailed : kExitOk;
}

// The party keys a PARTY argument names: every number of the contacts of that name, else the
// key of the text itself (a number in any form, or a sender's name).
QStringList KeysNamed(const QString& party, const PartyNames& names) {
    // Contact names come first: the text is taken as a number or a sender only when no contact has
    // that name.
    QStringList keys = names.KeysOf(party);
    if (keys.isEmpty() && !PartyKey::Of(party).isEmpty())
        keys.append(PartyKey::Of(party));
    return keys;
}

int RunConversation(CliContext& ctx, const QStringList& argv) {
    const CliArgs args(argv, {QStringLiteral("json")}, {});
    if (!args.Ok())
        return ctx.UsageError(args.Error());
    // The key is checked here, so KeysNamed below gives at least one key, and an empty result can
    // only mean that there are no messages.
    if (args.Positional().size() != 1 || PartyKey::Of(args.Positional().first()).isEmpty())
        return ctx.UsageError(QStringLiteral("conversation needs one PARTY (a number or a name)"));
    const QString party = args.Positional().first();
    CMarvosa_smsDoc* store = ctx.Store();
    if (!store)
        return kExitFailed;
    const ConversationList list = ConversationList::Of(store->Records());
    std::vector<RecordId> ids;
    for (const QString& key : KeysNamed(party, NamesOf(ctx))) {
        const int index = list.IndexOf(key);
        // A contact's number without messages has no index and is passed over. The ids of the
        // others are put together and may hold the same record twice.
        if (index >= 0)
            ids.insert(ids.end(), list.At(index).ids.begin(), list.At(index).ids.end());
    }
    if (ids.empty()) {
        ctx.Err() << "mrsms-cli: no messages with " << party << Qt::endl;
        return kExitFailed;
    }
    // A contact's numbers are one conversation here; a message to two of them shows once.
    std::vector<std::pair<quint64, RecordId>> ordered;
    for (RecordId id : ids)
        ordered.emplace_back(ConversationList::StampOf(*store->Record(id)), id);
    // Sorting by stamp and then id gives time order and puts equal pairs side by side, which
    // std::unique needs as it drops only neighbours: (5,7), (3,2), (5,7) becomes (3,2), (5,7).
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());

    const bool json = args.Has(QStringLiteral("json"));
    std::optional<DeliveryLookup> delivery;
    QString item;
    QJsonObject state;
    if (json) {
        delivery.emplace(ctx.Paths());
        // The array is written piece by piece: the bracket here, a comma before each record but
        // the first, and the closing bracket after the loop. The whole conversation is never held
        // as one JSON document.
        ctx.Out() << '[';
    }
    for (size_t i = 0; i < ordered.size(); ++i) {
        const std::optional<CSMS> found = store->Record(ordered[i].second);
        const CSMS& r = *found;
        if (!json) {
            ctx.Out() << RecordPrinter::Line(r) << "\n";
            continue;
        }
        item.truncate(0);
        if (i > 0)
            item += QLatin1Char(',');
        // state is reused from round to round and may still hold an earlier record's delivery, so
        // it is passed on only when Of has just filled it.
        RecordPrinter::AppendJson(item, r, delivery->Of(r, state) ? &state : nullptr);
        ctx.Out() << item;
    }
    if (json)
        ctx.Out() << "]\n";
    return store->LoadFailed() ? kExitFailed : kExitOk;
}

const CliCommandRegistrar kConversations(QStringLiteral("conversations"),
                                         QStringLiteral("conversations [--json]"),
                                         RunConversations);
const CliCommandRegistrar kConversation(QStringLiteral("conversation"),
                                        QStringLiteral("conversation PARTY [--json]"),
                                        RunConversation);

} // namespace
