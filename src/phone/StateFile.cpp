// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone/StateFile.h"

#include "services/SecureFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace StateFile {

// Fails with a reason naming the path at whichever step breaks first: opening, JSON syntax,
// top-level type or content. *out is not touched before the content step, and *error is written
// only on failure.
bool Load(const QString& path, PhoneState* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read state file %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("state file %1 is not JSON: %2 at offset %3")
                     .arg(path, parse.errorString())
                     .arg(parse.offset);
        return false;
    }
    // An array is valid JSON too, and object() would turn it into an empty object, so FromJson()
    // would judge a state without fields.
    if (!doc.isObject()) {
        *error = QStringLiteral("state file %1 does not hold an object").arg(path);
        return false;
    }
    QString why;
    if (!PhoneState::FromJson(doc.object(), out, &why)) {
        *error = QStringLiteral("state file %1: %2").arg(path, why);
        return false;
    }
    return true;
}

// Serialises the whole state in memory and hands it to WriteAtomic() in one piece. *error is
// written only on failure.
bool Save(const QString& path, const PhoneState& state, QString* error) {
    QString why;
    if (SecureFile::WriteAtomic(path, QJsonDocument(state.ToJson()).toJson(QJsonDocument::Indented),
                                &why, SecureFile::Place::Named))
        return true;
    *error = QStringLiteral("cannot write state file %1").arg(why);
    return false;
}

} // namespace StateFile
