#pragma once
// The payment dialog's tests with the card-host double listening on loopback
// as the till's card host.
#include "card_fixture.h"
#include "tools/card_host_double/card_host_double.h"

namespace card_test {

class CardHostTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        G_CardIP = "127.0.0.1";
        G_CardPort = std::to_string(host.Port());
    }

    cardhost::CardHostDouble host;
};

}  // namespace card_test
