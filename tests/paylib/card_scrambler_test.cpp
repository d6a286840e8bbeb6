// cryptCard: scrambling as the card host expects it (checked against an independent
// computation with OpenSSL's DES and the build's key material), and unscrambling
// gives the card field back.

#include <openssl/des.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/paylib/ztbdll_loader.h"

namespace {

#define ZTB_MASTER_KEY(value)
#define ZTB_SCRAMBLER_KEY(value) value,
#define ZTB_SHIFT_ALPHABET(value)
const char* const kScramblerKeys[] = {
#include ZTB_KEYS_FILE
};
#undef ZTB_MASTER_KEY
#undef ZTB_SCRAMBLER_KEY
#undef ZTB_SHIFT_ALPHABET

#define ZTB_MASTER_KEY(value)
#define ZTB_SCRAMBLER_KEY(value)
#define ZTB_SHIFT_ALPHABET(value) const std::string kAlphabet = value;
#include ZTB_KEYS_FILE
#undef ZTB_MASTER_KEY
#undef ZTB_SCRAMBLER_KEY
#undef ZTB_SHIFT_ALPHABET

// A 40-byte card field: the text, then blanks.
std::string Field(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

std::string OracleDesHex(const std::string& key_hex, const std::string& block_hex) {
    auto bytes = [](const std::string& hex) {
        DES_cblock block;
        for (int i = 0; i < 8; ++i) block[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return std::string(reinterpret_cast<const char*>(block), 8);
    };
    DES_cblock key, in, out;
    std::memcpy(key, bytes(key_hex).data(), 8);
    std::memcpy(in, bytes(block_hex).data(), 8);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
    char text[17];
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", out[i]);
    return std::string(text, 16);
}

// Scrambling computed from its definition: pad with F, DES under the second key,
// shift each character by the key's character over the alphabet.
std::string ExpectedScramble(const std::string& field) {
    const std::string key = kScramblerKeys[1];
    std::size_t n = field.find('=');
    if (n == std::string::npos || n > 16) n = 16;
    std::string number = field.substr(0, n) + std::string(16 - n, 'F');
    const std::string encrypted = OracleDesHex(key, number);
    auto shift = [&](char c, char by) {
        return kAlphabet[(kAlphabet.find(c) + kAlphabet.find(by)) % 36];
    };
    std::string result;
    for (int i = 0; i < 16; ++i) result.push_back(shift(encrypted[i], key[i]));
    result.push_back('=');
    for (int i = 0; i < 4; ++i) result.push_back(shift(field[n + 1 + i], key[i]));
    result += field.substr(n + 5, 19);
    return result;
}

class CardScrambler : public ::testing::Test {
protected:
    void SetUp() override {
        crypt_card = ZTB_BIND(cryptCard);
        ASSERT_NE(crypt_card, nullptr);
    }

    // Runs cryptCard on a copy of the field; checks that output and field agree.
    std::string Run(int32_t kind, const std::string& field, int32_t expected_result = 0) {
        std::string in_place = field;
        std::string output(40, '\0');
        EXPECT_EQ(crypt_card(kind, in_place.data(), output.data()), expected_result);
        if (expected_result == 0) {
            EXPECT_EQ(output, in_place) << "the output is a copy of the field";
        }
        return in_place;
    }

    decltype(&cryptCard) crypt_card = nullptr;
};

TEST_F(CardScrambler, ScramblesAsTheHostExpectsAndUnscramblesBack) {
    for (const std::string& text : {std::string("9410123456789012=2512101000000000123"),
                                    std::string("1234567890123456=0000")}) {
        SCOPED_TRACE(text);
        const std::string field = Field(text);
        const std::string scrambled = Run(1, field);
        EXPECT_EQ(scrambled, ExpectedScramble(field));
        EXPECT_NE(scrambled.substr(0, 21), field.substr(0, 21));
        EXPECT_EQ(Run(2, scrambled), field);
    }
}

TEST_F(CardScrambler, AShorterCardNumberIsPaddedAndTheTailMoves) {
    // 14 digits: the scrambled field has 16 characters before "=", so the tail moves
    // two places right and the field's last two bytes drop out.
    const std::string field = "12345678901234=2601ABCDEFGHIJKLMNOPQRSTU";
    ASSERT_EQ(field.size(), 40u);
    const std::string scrambled = Run(1, field);
    EXPECT_EQ(scrambled, ExpectedScramble(field));
    EXPECT_EQ(scrambled[16], '=');
    EXPECT_EQ(scrambled.substr(21), "ABCDEFGHIJKLMNOPQRS");
    const std::string back = Run(2, scrambled);
    EXPECT_EQ(back.substr(0, 38), field.substr(0, 38));
    EXPECT_EQ(back.substr(38), "RS") << "positions 38 and 39 keep the scrambled field's bytes";
}

TEST_F(CardScrambler, AFieldWithoutEqualsSignTakesSixteenCharacters) {
    const std::string field = Field("1234567890123456X2512");
    const std::string scrambled = Run(1, field);
    EXPECT_EQ(scrambled, ExpectedScramble(field));
    EXPECT_EQ(Run(2, scrambled), Field("1234567890123456=2512"));
}

TEST_F(CardScrambler, OtherKindsAndUnscramblableFieldsChangeNothing) {
    const std::string field = Field("9410123456789012=2512");
    for (int32_t kind : {0, 3, -1}) {
        std::string in_place = field;
        std::string output(40, '\0');
        EXPECT_EQ(crypt_card(kind, in_place.data(), output.data()), -1);
        EXPECT_EQ(in_place, field);
        EXPECT_EQ(output, std::string(40, '\0'));
    }
    // Characters the scrambler has no answer for: outside the alphabet after "=", not
    // hexadecimal in the card number.
    for (const std::string& bad : {Field("9410123456789012=25/2"), Field("94101234567890XY=2512")}) {
        std::string in_place = bad;
        std::string output(40, '\0');
        EXPECT_EQ(crypt_card(1, in_place.data(), output.data()), -1) << bad;
        EXPECT_EQ(in_place, bad);
        EXPECT_EQ(output, std::string(40, '\0'));
    }
}

}  // namespace
