// SPDX-License-Identifier: GPL-3.0-or-later
#include "GifWriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Turns a picture into the bytes of a single-frame GIF in memory. EncodeGif has ToPalette reduce
// the picture to 8-bit indices with a colour table, writes the header, table and image position,
// then hands the indices to WriteLzw. That compresses them row by row through CodeWriter, which
// appends length-prefixed blocks to the same output array. The order of the appends is the file's
// layout, with 16-bit numbers low byte first.
void Put16(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Packs variable-width codes into the 255-byte sub-blocks of the image data.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}
    // Codes fill bytes from the lowest bit up. At most 7 bits stay behind between calls, so a
    // 12-bit code makes 19 at most. Code 256 at 9 bits gives byte 0x00 and leaves a 1; code 5 then
    // gives 0x0b.
    void Put(int code, int bits) {
        m_acc |= quint32(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            Byte(char(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void Finish() {
        if (m_bits > 0)
            Byte(char(m_acc & 0xff));
        FlushBlock();
        m_out.append(char(0)); // the end of the data
    }

private:
    void Byte(char b) {
        m_block.append(b);
        if (m_block.size() == 255)
            FlushBlock();
    }
    void FlushBlock() {
        // A zero length ends the image data, so an empty block, left when the bytes divide evenly
        // by 255, must not be written.
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    quint32 m_acc = 0;
    int m_bits = 0;
};

// Greedy matching: current is the code of the longest run matched so far. Pixels 5 5 5 write 5 and
// add the pair as 258; the last two then match it and go out as 258.
void WriteLzw(QByteArray& out, const QImage& indexed) {
    const int clear = 256, end = 257;
    out.append(char(8)); // minimum code size
    CodeWriter w(out);
    std::unordered_map<quint32, int> dict;
    int codeSize = 9, maxCode = end;
    w.Put(clear, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = row[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            const quint32 key = (quint32(current) << 8) | quint32(pixel);
            const auto found = dict.find(key);
            if (found != dict.end()) {
                current = found->second;
                continue;
            }
            w.Put(current, codeSize);
            dict.emplace(key, ++maxCode);
            // The width grows when the newest entry needs another bit: adding 512 moves from 9 to
            // 10. The decoder adds its entries one code later, so growing at 511 would be too
            // early.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // Codes end at 12 bits. The clear code must go out at the old width before the reset
            // to 9.
            if (maxCode == 4095) {
                w.Put(clear, codeSize);
                dict.clear();
                codeSize = 9;
                maxCode = end;
            }
            current = pixel;
        }
    }
    if (current >= 0)
        w.Put(current, codeSize);
    w.Put(end, codeSize);
    w.Finish();
}

// The 256 most frequent colours (at 5 bits a channel), each pixel mapped to the nearest.
QImage ToPalette(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    auto bucket = [](QRgb c) {
        return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
    };
    std::unordered_map<int, std::pair<int, QRgb>> counts; // bucket -> (count, a colour of it)
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            auto& entry = counts[bucket(row[x])];
            // A new entry starts at count zero, so the first pixel met in a bucket lends its exact
            // colour to the whole bucket.
            if (entry.first++ == 0)
                entry.second = row[x];
        }
    }
    std::vector<std::pair<int, QRgb>> ranked;
    for (const auto& kv : counts)
        ranked.push_back(kv.second);
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    if (ranked.size() > 256)
        ranked.resize(256);
    QList<QRgb> palette;
    for (const auto& r : ranked)
        palette.append(r.second | 0xff000000u);
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Caches the result, so the palette is searched once per distinct colour.
    std::unordered_map<QRgb, int> nearest;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x] | 0xff000000u;
            auto found = nearest.find(c);
            if (found == nearest.end()) {
                int best = 0, bestDistance = INT32_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                              db = qBlue(c) - qBlue(palette[i]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                found = nearest.emplace(c, best).first;
            }
            out[x] = uchar(found->second);
        }
    }
    return indexed;
}

} // namespace

QByteArray EncodeGif(const QImage& image) {
    const QImage indexed = ToPalette(image);
    QByteArray out("GIF89a");
    Put16(out, indexed.width());
    Put16(out, indexed.height());
    out.append(char(0xf7)); // a global table of 256 colours of 8 bits
    out.append(char(0));
    out.append(char(0));
    const QList<QRgb> colours = indexed.colorTable();
    // The table must hold 256 entries whatever the palette's size; black fills the rest, keeping
    // it at 768 bytes.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(char(0x2c));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, indexed.width());
    Put16(out, indexed.height());
    out.append(char(0));
    WriteLzw(out, indexed);
    out.append(char(0x3b));
    return out;
}
