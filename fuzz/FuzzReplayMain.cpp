// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

// Runs a fuzz target over saved inputs: main turns its arguments into file paths, and Replay
// passes each file's bytes to the target in one call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
// Returns 1 only when the file can't be opened, so main can add the results up; the target's own
// return value is ignored.
int Replay(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           static_cast<size_t>(bytes.size()));
    return 0;
}
} // namespace

// Replays every file of the folders and files given, so the target runs without clang.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 0;
    int failures = 0;
    for (const QString& arg : app.arguments().mid(1)) {
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += Replay(it.next());
                ++count;
            }
        } else {
            // A path that doesn't exist is no folder either, so it lands here and counts as a
            // failure.
            failures += Replay(arg);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // Unreadable files are in count too: three paths with one unreadable print 3 and exit with 1.
    return failures ? 1 : 0;
}
