// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include "phone/DemoSeed.h"
#include "phone/PhoneEngine.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Whatever arrives on the line, the phone comes back to answering commands: ESC leaves a
// prompt, CR ends a half line, and the next AT is answered.
const char* const kStarts[] = {"AT+CMGS=", "AT+CMGS=1\r", "AT+CPBW=", "AT+CMGL=", "AT+CMGR=",
                               "AT+CPMS=", "AT+CSCA=",    "ATD",      "AT+CPBR=", ""};

TEST(LineNoise, NeverWedgesThePhone) {
    const QByteArray alphabet = "AT+CMGSLRDPBWFEZ=?,\"0123456789;\r\n\x1A\x1B\x08 \xFF";
    QRandomGenerator random(20261222);
    for (int round = 0; round < 300; ++round) {
        PhoneEngine engine(DemoSeed::State());
        QByteArray noise;
        for (int part = 0; part < 3; ++part) {
            noise += kStarts[random.bounded(int(std::size(kStarts)))];
            for (int i = 0; i < 32; ++i)
                noise.append(alphabet[random.bounded(alphabet.size())]);
        }
        engine.Feed(noise);
        const EngineOutput out = engine.Feed("\x1B\rAT\r");
        EXPECT_TRUE(out.bytes.endsWith("\r\nOK\r\n")) << "after " << noise.toHex().constData();
    }
}

} // namespace
