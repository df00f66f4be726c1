// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ByteSink.h"

#include <QtGlobal>

// Passes the first `limit` bytes to the file, then refuses: a save cut off at that byte.
class FailAfterSink : public ByteSink {
public:
    FailAfterSink(ByteSink& inner, qint64 limit) : m_inner(inner), m_left(limit) {}
    bool Write(const char* data, qint64 size) override {
        const qint64 n = qMin(size, m_left);
        if (n > 0 && !m_inner.Write(data, n))
            return false;
        m_left -= n;
        return n == size;
    }

private:
    ByteSink& m_inner;
    qint64 m_left;
};
