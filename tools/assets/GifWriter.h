// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Encodes a picture as a GIF (Qt reads GIF but does not write it). The picture is reduced to
// at most 256 colours first.
QByteArray EncodeGif(const QImage& image);
