// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/ComposeRules.h"

#include "link/mm/MmTextSplit.h"
#include "link/operations/RecipientParser.h"
#include "link/operations/SendRoutineRules.h"
#include "pdu/MessageSplitter.h"

#include <QCoreApplication>
#include <QStringList>

namespace ComposeRules {

namespace {

const QString kNewLine = QStringLiteral("\n");

bool Is(const QString& mode, const char* word, Qt::CaseSensitivity cs) {
    return mode.compare(QLatin1String(word), cs) == 0;
}

// The line break comes with the signature, so an empty signature that is switched on still adds a
// line.
QString SignatureBlock(const Request& r, const Options& o) {
    return r.signature ? kNewLine + o.signature : QString();
}

QString Quote(const QString& text, const Options& o) {
    // Only longer texts are cut: with cutLength 5, "Hello" stays whole and "Hello you" becomes
    // "Quote: Hello..[del]". A negative length turns cutting off.
    if (o.cutQuote && o.cutLength >= 0 && text.size() > o.cutLength) {
        return QStringLiteral("Quote: ") + text.left(o.cutLength) + QStringLiteral("..[del]");
    }
    return QStringLiteral("Quote: ") + text;
}

// Shorter pieces pass when all their characters are digits, and an empty one passes too. The '9'
// test rejects non-ASCII digits, which isDigit() accepts.
bool StartsWithFourDigits(const QString& piece) {
    const int n = qMin(4, int(piece.size()));
    for (int i = 0; i < n; ++i) {
        if (!piece.at(i).isDigit() || piece.at(i).unicode() > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

QString ActivePrefix(const Options& options) {
    return options.prefixOn ? options.prefix : QString();
}

Filling Fill(const Request& r, const Options& o) {
    Filling f;
    const QString prefix = ActivePrefix(o);
    const int caret = prefix.isEmpty() ? -1 : int(prefix.size());
    if (!r.source) {
        f.text = prefix + SignatureBlock(r, o);
        return f;
    }
    const CSMS& s = *r.source;
    if (Is(r.mode, "Reply", Qt::CaseInsensitive)) {
        // An international sender is answered with the "+" the phone gave the number.
        f.to = BuildRecipientText(s.m_strFrom, ReplyNumber(s.m_strFrom, s.m_strFromNumber));
        f.text = prefix + SignatureBlock(r, o);
        if (r.quote) {
            f.text += kNewLine + Quote(s.m_strText, o);
        } else {
            f.lastMessage = true;
            f.lastText = s.m_strText;
        }
        f.caret = caret;
        f.focusText = true;
    } else if (Is(r.mode, "Forward", Qt::CaseInsensitive)) {
        if (r.showSender && s.IsInFolder(Folder::Inbox()) && !s.m_strFrom.isEmpty()) {
            f.text =
                prefix + QStringLiteral("From: ") + s.m_strFrom + QStringLiteral(">") + s.m_strText;
        } else {
            f.text = prefix + s.m_strText;
        }
        f.text += SignatureBlock(r, o);
    } else if (Is(r.mode, "ReCompose", Qt::CaseSensitive)) {
        f.to = BuildRecipientText(s.m_strToName, s.m_strToNumber);
        f.text = prefix + SignatureBlock(r, o);
        f.caret = caret;
        f.focusText = true;
    } else if (Is(r.mode, "RubahDraft", Qt::CaseInsensitive)) {
        f.to = BuildRecipientText(s.m_strToName, s.m_strToNumber);
        f.text = s.m_strText;
        f.flash = s.m_bFlash != 0;
        f.focusText = true;
    }
    return f;
}

Split SplitRecipients(const QString& toText, const std::function<QString(const QString&)>& lookup) {
    QStringList names;
    QStringList numbers;
    // Each piece adds one name and one number, even when empty, so both lists stay aligned:
    // "Mum<0812>;0813" gives the numbers "0812;0813".
    for (const QString& piece : toText.split(QLatin1Char(';'))) {
        const int open = piece.indexOf(QLatin1Char('<'));
        const int close = piece.indexOf(QLatin1Char('>'));
        QString name;
        QString number;
        // Leading digits win over brackets: "0812<x>" is taken whole as the number.
        if (open < 0 || close < 0 || StartsWithFourDigits(piece)) {
            number = piece;
            name = lookup ? lookup(piece) : piece;
        } else {
            name = piece.left(open);
            number = close > open ? piece.mid(open + 1, close - open - 1) : QString();
        }
        // A looked-up name may contain ";", which would shift every later name against its number.
        names.append(name.replace(QLatin1Char(';'), QLatin1Char(' ')));
        numbers.append(number);
    }
    return {names.join(QLatin1Char(';')), numbers.join(QLatin1Char(';'))};
}

QString CounterText(const QString& text, bool modemManager) {
    const bool ucs2 = NeedsUcs2(text);
    qsizetype partCount = 1;
    int left = 0;
    if (modemManager) {
        // ModemManager cuts the text itself, in parts of its own size.
        const MmTextSplit split = MmTextSplit::Of(text);
        if (split.parts > SendRoutineRules::kMaxParts) {
            return QCoreApplication::translate("ComposeRules", "%1/too long").arg(text.size());
        }
        partCount = split.parts;
        left = split.left;
    } else {
        const QStringList parts = SplitMessageText(text);
        if (parts.size() > SendRoutineRules::kMaxParts) {
            return QCoreApplication::translate("ComposeRules", "%1/too long").arg(text.size());
        }
        partCount = parts.size();
        const QString& last = parts.isEmpty() ? text : parts.last();
        if (!ucs2) {
            left = parts.size() <= 1 ? 160 - GsmSeptetCount(text)
                                     : qMin(152 - int(last.size()), 153 - GsmSeptetCount(last));
        } else {
            left = (parts.size() <= 1 ? 70 : 67) - int(last.size());
        }
    }
    QString alphabet = QStringLiteral("GSM");
    if (ucs2) {
        const QStringList why = NotInGsm(text);
        alphabet = why.size() > 1
                       ? QCoreApplication::translate("ComposeRules",
                                                     "Unicode for \u201C%1\u201D and %2 more")
                             .arg(why.first())
                             .arg(why.size() - 1)
                       : QCoreApplication::translate("ComposeRules", "Unicode for \u201C%1\u201D")
                             .arg(why.first());
    }
    return QCoreApplication::translate("ComposeRules", "%1/%2 SMS, %3, %4 left")
        .arg(text.size())
        .arg(partCount)
        .arg(alphabet)
        .arg(qMax(0, left));
}

QStringList NotInGsm(const QString& text) {
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString c = text.mid(i, 1);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = text.mid(i++, 2);
        }
        if (NeedsUcs2(c) && !found.contains(c)) {
            found.append(c);
        }
    }
    return found;
}

} // namespace ComposeRules
