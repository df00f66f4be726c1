#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {
QString Stripped(QString dir) {
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString XdgDir(const char* variable, const QString& fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return Stripped(value);
    return QDir::homePath() + fallbackBelowHome;
}

bool MakePrivateDir(const QString& dir, QString* error) {
    QDir d;
    if (!QFileInfo(dir).isDir() && !d.mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
} // namespace

DataPaths DataPaths::Resolve(const QString& explicitDir) {
    QString dir = explicitDir;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("MRSMS_HOME");
    if (!dir.isEmpty())
        return InFolder(dir);
    DataPaths p;
    p.m_dataDir =
        XdgDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/marvosa-sms");
    p.m_configDir =
        XdgDir("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/marvosa-sms");
    return p;
}

DataPaths DataPaths::InFolder(const QString& dir) {
    DataPaths p;
    p.m_dataDir = Stripped(QDir(dir).absolutePath());
    p.m_configDir = p.m_dataDir;
    return p;
}

QString DataPaths::File(const QString& name) const {
    return m_dataDir + QLatin1Char('/') + name;
}

QString DataPaths::RegistryPath() const {
    return m_configDir + QStringLiteral("/registry.reg");
}

QString DataPaths::ShareDir() const {
    // An installed program finds share/ beside bin/; a program run from its build tree finds
    // the sources' res/ folder.
    const QStringList candidates{
        qEnvironmentVariable("MRSMS_SHARE_DIR"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/marvosa-sms"),
#ifdef MRSMS_SOURCE_RES_DIR
        QStringLiteral(MRSMS_SOURCE_RES_DIR),
#endif
    };
    for (const QString& dir : candidates) {
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            return QDir(dir).absolutePath();
    }
    return QStringLiteral("/usr/share/marvosa-sms");
}

bool DataPaths::EnsureFolders(QString* error) const {
    return MakePrivateDir(m_dataDir, error) &&
           (m_configDir == m_dataDir || MakePrivateDir(m_configDir, error));
}
