// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/PhonebookCommands.h"

#include "phone/LineCharset.h"

namespace {

using Form = AtCommand::Form;

// Result codes for CmeError. Malformed arguments get the plain CommandResult::Error() instead, so
// a numbered code means the command parsed but the phone book, the place or the contents were
// refused.
constexpr int kNotAllowed = 3;
constexpr int kMemoryFull = 20;
constexpr int kInvalidIndex = 21;
constexpr int kTextTooLong = 24;
constexpr int kInvalidTextChar = 25;
constexpr int kDialStringTooLong = 26;
constexpr int kInvalidDialChar = 27;

QByteArray Range(const Phonebook& book) {
    return "(1-" + QByteArray::number(book.capacity) + ')';
}

// Looks the book up by the name held in the session on every command, so a choice made by AT+CPBS
// reaches AT+CPBR and AT+CPBW without a stored pointer. The result points into ctx.state, so
// writes through it change the phone's own book; it is null when the state has no book of that
// name.
Phonebook* Selected(CommandContext& ctx) {
    auto it = ctx.state.phonebooks.find(ctx.session.phonebook);
    return it == ctx.state.phonebooks.end() ? nullptr : &*it;
}

// The test form lists the books in key order, so the default state gives ("ME","SM"). The read
// form counts the entries in use, not the highest index.
CommandResult Cpbs(const AtCommand& cmd, CommandContext& ctx) {
    if (cmd.form == Form::Test) {
        QByteArrayList names;
        for (const QString& n : ctx.state.phonebooks.keys())
            names.append('"' + n.toLatin1() + '"');
        return CommandResult::Info("+CPBS: (" + names.join(',') + ')');
    }
    if (cmd.form == Form::Read) {
        const Phonebook* book = Selected(ctx);
        if (!book)
            return ctx.CmeError(kNotAllowed);
        return CommandResult::Info("+CPBS: \"" + ctx.session.phonebook.toLatin1() + "\"," +
                                   QByteArray::number(book->entries.size()) + ',' +
                                   QByteArray::number(book->capacity));
    }
    QVector<AtArg> args;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.size() != 1)
        return CommandResult::Error();
    // Folded to upper case before the lookup, because QMap keys compare exactly: "sm" selects the
    // book stored as "SM".
    const QString name = QString::fromLatin1(args[0].value).toUpper();
    // Checked before the session changes, so a refused name leaves the earlier selection in force.
    if (!ctx.state.phonebooks.contains(name))
        return ctx.CmeError(kNotAllowed);
    ctx.session.phonebook = name;
    return CommandResult::Ok();
}

QByteArray EntryLine(const PhonebookEntry& e, const QByteArray& charset) {
    return "+CPBR: " + QByteArray::number(e.index) + ",\"" + e.number.toLatin1() + "\"," +
           QByteArray::number(e.type) + ",\"" + LineCharset::Encode(e.text, charset) + '"';
}

CommandResult Cpbr(const AtCommand& cmd, CommandContext& ctx) {
    const Phonebook* book = Selected(ctx);
    if (!book)
        return ctx.CmeError(kNotAllowed);
    if (cmd.form == Form::Test)
        return CommandResult::Info("+CPBR: " + Range(*book) + ',' +
                                   QByteArray::number(book->numberLength) + ',' +
                                   QByteArray::number(book->textLength));
    QVector<AtArg> args;
    int first = 0, last = 0;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 2 || !AtCommandLine::ToInt(args[0], &first))
        return CommandResult::Error();
    // A single index reads one place, so the range starts out as first..first.
    last = first;
    if (args.size() == 2 && !AtCommandLine::ToInt(args[1], &last))
        return CommandResult::Error();
    if (first < 1 || last < first || last > book->capacity)
        return ctx.CmeError(kInvalidIndex);
    CommandResult r;
    // Starting at lowerBound skips gaps without probing each index: with entries at 1, 5 and 9,
    // the range 2,8 yields only 5. A valid range with nothing in it gives a result without
    // entries, not an error.
    for (auto it = book->entries.lowerBound(first); it != book->entries.end() && it.key() <= last;
         ++it) {
        // Tested before appending, so cut is set only when a further match exists: with a limit of
        // 2, two matches are complete and three are cut after the second.
        if (r.entries.size() == ctx.listingLimit) {
            r.cut = true;
            break;
        }
        r.entries.append(QByteArrayList{EntryLine(*it, ctx.session.charset)});
    }
    return r;
}

// Digits, "+" in front, and the pause and wait characters a stored number may carry.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || QByteArray("*#+pPwW,").contains(c);
}

// Deletes with one argument, writes with two to four. Every check comes before the insert, so a
// refused command leaves the book as it was.
CommandResult Cpbw(const AtCommand& cmd, CommandContext& ctx) {
    Phonebook* book = Selected(ctx);
    if (!book)
        return ctx.CmeError(kNotAllowed);
    if (cmd.form == Form::Test)
        return CommandResult::Info("+CPBW: " + Range(*book) + ',' +
                                   QByteArray::number(book->numberLength) + ",(129,145)," +
                                   QByteArray::number(book->textLength));
    QVector<AtArg> args;
    if (cmd.form != Form::Set || !AtCommandLine::SplitArgs(cmd.args, &args) || args.isEmpty() ||
        args.size() > 4)
        return CommandResult::Error();
    // Zero stands for "no place given". An index that was typed must be at least 1, so the two
    // cases cannot be confused.
    int index = 0;
    if (args[0].present &&
        (!AtCommandLine::ToInt(args[0], &index) || index < 1 || index > book->capacity))
        return ctx.CmeError(kInvalidIndex);
    CommandResult r;
    if (args.size() == 1) {
        // AT+CPBW=<index> alone empties that place.
        if (!args[0].present)
            return CommandResult::Error();
        // remove() returns how many entries went, so clearing a place that is already empty
        // succeeds without reporting a change.
        r.changed = book->entries.remove(index) > 0;
        return r;
    }
    PhonebookEntry e;
    e.number = QString::fromLatin1(args[1].value);
    // The default when no type is given: "+6281" gets 145 and "0812" gets 129. A type in the third
    // argument overwrites it.
    e.type = e.number.startsWith(QLatin1Char('+')) ? 145 : 129;
    if (args.size() > 2 && args[2].present &&
        (!AtCommandLine::ToInt(args[2], &e.type) || e.type < 128 || e.type > 255))
        return CommandResult::Error();
    // The number stays as it was written, with the type given for it.
    if (args.size() > 3 && !LineCharset::Decode(args[3].value, ctx.session.charset, &e.text))
        return ctx.CmeError(kInvalidTextChar);
    for (char c : args[1].value) {
        if (!IsNumberChar(c))
            return ctx.CmeError(kInvalidDialChar);
    }
    if (e.number.size() > book->numberLength)
        return ctx.CmeError(kDialStringTooLong);
    // Counts UTF-16 units of the decoded text, not the bytes on the line, so a character outside
    // the basic plane takes two.
    if (e.text.size() > book->textLength)
        return ctx.CmeError(kTextTooLong);
    // Only a write without an index can find the book full; an explicit index replaces whatever is
    // stored there, even in a full book.
    e.index = index ? index : book->FirstFreeIndex();
    if (e.index == 0)
        return ctx.CmeError(kMemoryFull);
    book->entries.insert(e.index, e);
    r.changed = true;
    return r;
}

} // namespace

namespace PhonebookCommands {

// Names are compared exactly, in upper case, and *result is left untouched when none matches.
bool Run(const AtCommand& cmd, CommandContext& ctx, CommandResult* result) {
    if (cmd.name == "+CPBS")
        *result = Cpbs(cmd, ctx);
    else if (cmd.name == "+CPBR")
        *result = Cpbr(cmd, ctx);
    else if (cmd.name == "+CPBW")
        *result = Cpbw(cmd, ctx);
    else
        return false;
    return true;
}

} // namespace PhonebookCommands
