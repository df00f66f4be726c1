// SPDX-License-Identifier: GPL-3.0-or-later
// The link's layers point one way: byte devices <- AT channel (and ModemManager's API) <- phone
// operations, and only the "demo:" library, which the front ends link, reaches the virtual
// phone.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Reads the sources of the core and collects include lines that would tie a lower layer to a
// higher one. UpwardIncludes handles one folder and returns its findings as text, so an empty list
// means success and a failure names the file and the include. The tests call it with the paths
// forbidden to each link layer, then for the folders below the core.
const QString kCore = QStringLiteral(MRSMS_TEST_DATA "/../../src/core");

// "file: include" for every include of a folder's own sources (not its subfolders) that
// starts with one of the forbidden paths.
QStringList UpwardIncludes(const QString& folder, const QStringList& forbidden) {
    // Multiline mode lets ^ match at each line start; includes in angle brackets are not matched.
    static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    const QDir dir(kCore + QLatin1Char('/') + folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file counts as a finding, so it cannot pass unnoticed.
            found << name + QStringLiteral(": cannot be read");
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = include.globalMatch(text); it.hasNext();) {
            const QString path = it.next().captured(1);
            for (const QString& f : forbidden) {
                if (path.startsWith(f)) {
                    found << folder + QLatin1Char('/') + name + QStringLiteral(": ") + path;
                }
            }
        }
    }
    return found;
}

TEST(LayerTest, NoIncludePointsUpward) {
    const QStringList above = {QStringLiteral("contacts/"), QStringLiteral("transfer/"),
                               QStringLiteral("profile/"),  QStringLiteral("phone/"),
                               QStringLiteral("ui/"),       QStringLiteral("cli/")};
    ASSERT_TRUE(QDir(kCore + QStringLiteral("/link/devices")).exists());
    EXPECT_EQ(UpwardIncludes(QStringLiteral("link/devices"),
                             above + QStringList{"link/at/", "link/operations/", "app/", "pdu/",
                                                 "settings/", "link/devices/demo/"}),
              QStringList());
    EXPECT_EQ(UpwardIncludes(QStringLiteral("link/at"),
                             above + QStringList{"link/operations/", "link/devices/demo/"}),
              QStringList());
    // ModemManager's API stands beside the AT channel, under the operations.
    EXPECT_EQ(
        UpwardIncludes(QStringLiteral("link/mm"),
                       above + QStringList{"link/at/", "link/operations/", "link/devices/demo/"}),
        QStringList());
    EXPECT_EQ(UpwardIncludes(QStringLiteral("link/operations"),
                             above + QStringList{"link/devices/demo/"}),
              QStringList());
}

TEST(LayerTest, OnlyTheDemoLibraryReachesTheVirtualPhone) {
    QStringList found;
    QDirIterator it(kCore, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = QDir(kCore).relativeFilePath(it.next());
        if (folder != QLatin1String("link/devices/demo")) {
            // UpwardIncludes does not descend, so each folder is passed by itself.
            found << UpwardIncludes(folder, {QStringLiteral("phone/")});
        }
    }
    EXPECT_EQ(found, QStringList());
}

} // namespace
