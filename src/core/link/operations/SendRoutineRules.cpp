#include "link/operations/SendRoutineRules.h"

#include "link/at/AtArgument.h"
#include "link/operations/RecipientParser.h"
#include "pdu/MessageSplitter.h"

bool SendRoutineRules::SplitForSending(const QString& text, QStringList& parts, QString& error) {
    parts = SplitMessageText(text);
    if (parts.isEmpty()) {
        parts.append(text);
    }
    if (parts.size() <= kMaxParts) {
        return true;
    }
    error = QStringLiteral("The message is too long: it would need %1 SMS, at most %2 can be "
                           "linked.")
                .arg(parts.size())
                .arg(kMaxParts);
    parts.clear();
    return false;
}

bool SendRoutineRules::Destination(const QString& typed, QString& number, QString& error) {
    QString plain = typed;
    plain.remove(QLatin1Char('+'));
    return NormalizeSendNumber(plain, number, error);
}

QString SendRoutineRules::CannotSendTo(const QString& typed, const QString& reason) {
    return QStringLiteral("Cannot send to \"%1\": %2.").arg(AtArgument::Printable(typed), reason);
}
