// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the dialer's skins (res/skins/*.gif) and key tone (res/sounds/phone-tone.wav):
//   mrsms-make-assets RES_DIR
// Every key and button drawn is checked against the dialer's tap areas.
#include "GifWriter.h"
#include "SkinPainter.h"
#include "extras/DialerRules.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>
#include <cmath>
#include <cstdio>

namespace {

// Builds the dialer's two skins and its key tone and writes them under the given resource
// directory. main first compares the key and button positions with DialerRules, so a mismatch
// stops the run before any file is made. Each skin is then painted, encoded, written and read
// back, and the tone, computed sample by sample, comes last. Write reports its own failure, so
// callers just return 1; files finished earlier stay on disk.
bool Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The centre of every drawn key must hit that key, and the centre of every drawn button its
// action.
bool TapAreasMatch() {
    using DialerRules::Tap;
    // These corners repeat the ones in SkinPainter.cpp and must change with them. Adding 25 and 15
    // reaches the middle of a 51 by 30 key: row 1, column 2 tests (141, 160) and expects '6'.
    const int columns[] = {4, 60, 116}, rows[] = {109, 145, 183, 220};
    const char* keys = "123456789*0#";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const DialerRules::Hit h = DialerRules::HitAt(columns[c] + 25, rows[r] + 15);
            if (h.tap != Tap::Key || h.key != QLatin1Char(keys[r * 3 + c]))
                return false;
        }
    const struct {
        int x, y;
        Tap tap;
    } buttons[] = {{24, 20, Tap::Copy},      {51, 20, Tap::Paste},     {78, 20, Tap::Edit},
                   {111, 20, Tap::Contacts}, {205, 16, Tap::Outgoing}, {218, 50, Tap::Backspace},
                   {204, 123, Tap::Dial},    {204, 160, Tap::Clear}};
    for (const auto& b : buttons)
        if (DialerRules::HitAt(b.x, b.y).tap != b.tap)
            return false;
    return true;
}

// A short two-tone beep (770 Hz and 1336 Hz, 120 ms) as 16-bit mono PCM at 16 kHz.
QByteArray KeyTone() {
    const int rate = 16000, samples = rate * 120 / 1000, fade = rate * 8 / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        double gain = 0.35;
        // Ramps of 128 samples (8 ms) at both ends keep the tone from clicking. Sample 64 has half
        // the gain, 0.175.
        if (i < fade)
            gain *= double(i) / fade;
        if (samples - i < fade)
            gain *= double(samples - i) / fade;
        // The two sines add up to at most 0.7, so a sample stays within 11200 and fits 16 bits.
        const double v = gain * (std::sin(2 * M_PI * 770 * t) + std::sin(2 * M_PI * 1336 * t));
        qToLittleEndian<qint16>(qint16(std::lround(v * 16000)), pcm.data() + 2 * i);
    }
    QByteArray wav("RIFF");
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the samples. Here that is 36 + 3840 = 3876.
    put32(36 + pcm.size());
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(pcm.size());
    wav.append(pcm);
    return wav;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object to exist first. It also removes the options Qt
    // knows from argc, so the arguments are counted afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mrsms-make-assets RES_DIR\n");
        return 2;
    }
    if (!TapAreasMatch()) {
        std::fprintf(stderr, "the drawn keys are not where the dialer's tap areas are\n");
        return 1;
    }
    const QString res = QString::fromLocal8Bit(argv[1]);
    // The results are not checked here: if a directory can't be made, opening the file in Write
    // fails and ends the run.
    QDir().mkpath(res + QStringLiteral("/skins"));
    QDir().mkpath(res + QStringLiteral("/sounds"));

    // Set all the fields of a look, since a default QColor is invalid and PaintSkin uses each one.
    SkinLook chess;
    chess.background = QColor(0x23, 0x2a, 0x33);
    chess.backgroundAlt = QColor(0x35, 0x3e, 0x4a);
    chess.display = QColor(0x10, 0x14, 0x1a);
    chess.displayEdge = QColor(0x6a, 0x78, 0x8a);
    chess.key = QColor(0x4a, 0x55, 0x63);
    chess.keyEdge = QColor(0x12, 0x16, 0x1c);
    chess.keyText = Qt::white;
    chess.dial = QColor(0x2e, 0x9e, 0x4f);
    chess.clear = QColor(0xc2, 0x3b, 0x3b);
    chess.actionText = Qt::white;
    chess.icon = QColor(0xe8, 0xec, 0xf0);

    SkinLook paper;
    paper.background = QColor(0xf4, 0xf1, 0xea);
    paper.backgroundAlt = QColor(0xe9, 0xe4, 0xd8);
    paper.display = QColor(0xff, 0xff, 0xff);
    paper.displayEdge = QColor(0x9a, 0x92, 0x80);
    paper.key = QColor(0xe2, 0xdc, 0xce);
    paper.keyEdge = QColor(0x8a, 0x82, 0x70);
    paper.keyText = QColor(0x20, 0x20, 0x20);
    paper.dial = QColor(0x5c, 0xb8, 0x6e);
    paper.clear = QColor(0xe0, 0x7a, 0x6a);
    paper.actionText = QColor(0x10, 0x10, 0x10);
    paper.icon = QColor(0x40, 0x40, 0x40);

    const struct {
        const char* file;
        const SkinLook* look;
    } skins[] = {{"chess-w.gif", &chess}, {"paper.gif", &paper}};
    for (const auto& s : skins) {
        const QString path = res + QStringLiteral("/skins/") + QLatin1String(s.file);
        const QImage drawn = PaintSkin(*s.look);
        if (!Write(path, EncodeGif(drawn)))
            return 1;
        // What was written must read back as the same picture (within the palette's loss).
        const QImage back = QImageReader(path, "gif").read();
        // A failed read gives a null image, whose size differs from the drawn one. Only the
        // dimensions are compared, not the pixels.
        if (back.size() != drawn.size()) {
            std::fprintf(stderr, "%s does not read back\n", qPrintable(path));
            return 1;
        }
        std::printf("%s %dx%d\n", qPrintable(path), back.width(), back.height());
    }
    const QString tone = res + QStringLiteral("/sounds/phone-tone.wav");
    if (!Write(tone, KeyTone()))
        return 1;
    std::printf("%s\n", qPrintable(tone));
    return 0;
}
