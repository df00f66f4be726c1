/*
 * Turns the state file into a PhoneState and back through JSON; a failure comes back as false plus
 * a message that carries the path. Loading checks that the file opens, parses and holds an object
 * before PhoneState::FromJson looks at the contents. Saving writes to a temporary file, which
 * takes the old one's place at commit.
 */
#include "phone/StateFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace StateFile {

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

bool Save(const QString& path, const PhoneState& state, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write state file %1: %2").arg(path, file.errorString());
        return false;
    }
    // Set before the content goes in, so the new file is narrowed to its owner before it holds
    // anything.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(state.ToJson()).toJson(QJsonDocument::Indented));
    // commit also fails after an earlier failed write, so the result of write needs no check of
    // its own.
    if (!file.commit()) {
        *error = QStringLiteral("cannot write state file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace StateFile
