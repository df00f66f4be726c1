// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SlotChains.h"
#include "app/StringPool.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {

std::set<quint32> Under(const SlotChains& chains, quint32 hash) {
    std::set<quint32> slots;
    chains.Any(hash, [&slots](quint32 slot) {
        EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " twice";
        return false;
    });
    return slots;
}

// A random run of inserts and removes against a plain multimap: few hashes, so that chains
// are long, and hashes that share their home place, so that removals move the places behind.
TEST(SlotChains, FollowEveryInsertAndRemove) {
    std::mt19937 random(5);
    const quint32 hashes[] = {0, 64, 128, 63, 127, 1, 0xFFFFFFFFu, 0x80000000u, 7, 71};
    for (const bool reserved : {false, true}) {
        SlotChains chains;
        if (reserved)
            chains.Reserve(40);
        std::map<quint32, quint32> hashOf; // slot -> hash, for the slots held
        quint32 next = 0;
        for (int step = 0; step < 4000; ++step) {
            if (hashOf.empty() || random() % 3 != 0) {
                const quint32 h = hashes[random() % std::size(hashes)];
                // Mostly new slots at the tail; now and then a free one again (a changed record).
                quint32 slot = next;
                if (next > 0 && random() % 4 == 0) {
                    slot = random() % next;
                    if (hashOf.count(slot))
                        slot = next;
                }
                if (slot == next)
                    ++next;
                chains.Insert(h, slot);
                hashOf[slot] = h;
            } else {
                auto it = std::next(hashOf.begin(), random() % hashOf.size());
                chains.Remove(it->second, it->first);
                hashOf.erase(it);
            }
            for (const quint32 h : hashes) {
                std::set<quint32> expected;
                for (const auto& [slot, hash] : hashOf) {
                    if (hash == h)
                        expected.insert(slot);
                }
                ASSERT_EQ(Under(chains, h), expected) << "step " << step << " hash " << h;
            }
        }
    }
}

TEST(StringPool, EqualTextsShareOneIndexFromEitherForm) {
    StringPool pool;
    const QStringList texts{"",
                            "00",
                            "99",
                            "7",
                            "1a",
                            "Inbox",
                            "inbox",
                            "+6281234567890",
                            QString::fromUtf8("\xD9\xA3\xD9\xA4"),
                            QString(300, QChar(0x20AC))};
    std::vector<StringPool::Index> indexes;
    for (const QString& t : texts) {
        // The file's units at an odd address, as they lie in a record.
        QByteArray bytes(1, '\0');
        for (const QChar c : t)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        const StringPool::Index fromFile =
            pool.InternUnits(reinterpret_cast<const uchar*>(bytes.constData()) + 1, t.size());
        EXPECT_EQ(pool.Intern(t), fromFile) << t.toStdString();
        EXPECT_EQ(pool.Lookup(t), fromFile) << t.toStdString();
        EXPECT_EQ(pool.At(fromFile), t);
        indexes.push_back(fromFile);
    }
    EXPECT_EQ(std::set<StringPool::Index>(indexes.begin(), indexes.end()).size(), texts.size());
    EXPECT_EQ(pool.Lookup(QStringLiteral("never interned")), StringPool::kAbsent);
    EXPECT_EQ(pool.Intern(QString()), StringPool::kEmpty);
    // Enough texts to grow the table many times over; each keeps its index.
    for (int i = 0; i < 5000; ++i)
        pool.Intern(QStringLiteral("name %1").arg(i));
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(pool.Lookup(texts[int(i)]), indexes[i]);
    EXPECT_EQ(pool.At(pool.Lookup(QStringLiteral("name 4321"))), QStringLiteral("name 4321"));
}

} // namespace
