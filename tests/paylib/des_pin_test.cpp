// DES and triple DES against published known-answer vectors and against OpenSSL's
// DES as an oracle; the hex and raw data modes; ISO 9564 format-0 PIN blocks.

// OpenSSL 3 deprecates its single-DES interface; the tests use it only as an
// independent oracle (the program is built with OPENSSL_SUPPRESS_DEPRECATED).
#include <openssl/des.h>
#include <openssl/rand.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/paylib/ztbdll_loader.h"

namespace {

// The keys file is a list of calls to these three macros. Here only the master key expands to a
// definition and the other two expand to nothing, so all three must be defined before the include
// and undefined after it.
#define ZTB_MASTER_KEY(value) constexpr char kMasterKey[] = value;
#define ZTB_SCRAMBLER_KEY(value)
#define ZTB_SHIFT_ALPHABET(value)
#include ZTB_KEYS_FILE
#undef ZTB_MASTER_KEY
#undef ZTB_SCRAMBLER_KEY
#undef ZTB_SHIFT_ALPHABET

// Writes the high half of each byte first, in upper case: 0x4E becomes "4E". The length is passed
// in, so zero bytes inside a cipher block are kept.
std::string ToHex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::vector<unsigned char> FromHex(const std::string& text) {
    std::vector<unsigned char> bytes;
    // The bound i + 1 < size leaves out an unpaired last digit: "012" gives the single byte 0x01.
    // A pair that does not start with a hex digit makes std::stoi throw, which fails the test.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// OpenSSL's DES of one block (hex in, hex out).
std::string OracleDes(const std::string& key_hex, const std::string& block_hex, bool encrypt) {
    // Both texts must hold at least 16 hex digits, because the copies below take 8 bytes from each
    // vector without looking at its size.
    auto key_bytes = FromHex(key_hex);
    auto block = FromHex(block_hex);
    DES_cblock key;
    std::memcpy(key, key_bytes.data(), 8);
    DES_key_schedule schedule;
    // The unchecked call accepts keys with wrong parity and weak keys. Random keys seldom have the
    // right parity, so the checking variant would refuse most of them.
    DES_set_key_unchecked(&key, &schedule);
    DES_cblock in, out;
    std::memcpy(in, block.data(), 8);
    DES_ecb_encrypt(&in, &out, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    return ToHex(out, 8);
}

// OpenSSL's two-key triple DES (K1, K2, K1).
std::string OracleTripleDes(const std::string& key1, const std::string& key2, const std::string& block_hex,
                            bool encrypt) {
    auto k1 = FromHex(key1), k2 = FromHex(key2), block = FromHex(block_hex);
    DES_cblock c1, c2, in, out;
    std::memcpy(c1, k1.data(), 8);
    std::memcpy(c2, k2.data(), 8);
    std::memcpy(in, block.data(), 8);
    DES_key_schedule s1, s2;
    DES_set_key_unchecked(&c1, &s1);
    DES_set_key_unchecked(&c2, &s2);
    // The first schedule is passed again as the third, which makes this the two-key form: encrypt
    // with K1, decrypt with K2, encrypt with K1. Decryption runs the same steps backwards.
    DES_ecb3_encrypt(&in, &out, &s1, &s2, &s1, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    return ToHex(out, 8);
}

// The bytes differ on every run and cannot be replayed from a seed, so a test using them has to
// print them on failure.
std::string RandomHex() {
    unsigned char bytes[8];
    RAND_bytes(bytes, sizeof bytes);
    return ToHex(bytes, 8);
}

// A counted-digits argument: signed 16-bit length, then the digits.
std::vector<char> Counted(const std::string& digits) {
    // The record holds at least 16 digit bytes after the length, filled with zeros. "1234" gives
    // 18 bytes: the length 4 in the machine's byte order, four digits and twelve zeros. The digits
    // are not checked, which lets the tests pass bad ones on purpose.
    std::vector<char> record(2 + std::max<std::size_t>(digits.size(), 16), '\0');
    const int16_t length = static_cast<int16_t>(digits.size());
    std::memcpy(record.data(), &length, sizeof length);
    std::memcpy(record.data() + 2, digits.data(), digits.size());
    return record;
}

// Binds the exports afresh for each test and starts each one in hex mode. Since the mode outlives
// a test, one that made a successful PIN call would otherwise leave the next reading its hex texts
// as raw bytes.
class DesPin : public ::testing::Test {
protected:
    void SetUp() override {
        des_encrypt = ZTB_BIND(DesEncrypt);
        des_decrypt = ZTB_BIND(DesDecrypt);
        triple_encrypt = ZTB_BIND(TripleDesEncrypt);
        triple_decrypt = ZTB_BIND(TripleDesDecrypt);
        pin_encrypt = ZTB_BIND(PinEncrypt);
        pin_decrypt = ZTB_BIND(PinDecrypt);
        make_pin_block = ZTB_BIND(MakePinBlock);
        // A failed ASSERT in SetUp keeps the test body from running, so no test calls through a
        // null pointer.
        ASSERT_TRUE(des_encrypt && des_decrypt && triple_encrypt && triple_decrypt && pin_encrypt &&
                    pin_decrypt && make_pin_block);
        SetHexMode();
    }

    // The data mode is process-wide: MakePinBlock sets hex text at its start, and a
    // MakePinBlock whose arguments are refused leaves it so.
    void SetHexMode() { EXPECT_EQ(make_pin_block("", "", "", "", nullptr), 0); }

    // Valid only in hex mode. The export writes 16 characters and no terminator, so the zeroed
    // 17th byte is what ends the string.
    std::string Encrypt(const std::string& key, const std::string& input) {
        char output[17] = {};
        des_encrypt(key.c_str(), input.c_str(), output);
        return output;
    }
    std::string Decrypt(const std::string& key, const std::string& input) {
        char output[17] = {};
        // The decrypting exports take the output before the input, the reverse of the encrypting
        // ones. Both are character pointers, and the compiler only objects to a swap where the
        // input is const.
        des_decrypt(key.c_str(), output, input.c_str());
        return output;
    }

    // A successful call switches the process to raw bytes, so Encrypt and Decrypt must not be used
    // after it until SetHexMode has run. On a refusal the returned text is empty, as nothing is
    // written to the zeroed buffer.
    std::string PinEncryptHex(const std::string& key, const std::string& card, const std::string& pin,
                              int32_t* result) {
        auto counted_card = Counted(card);
        auto counted_pin = Counted(pin);
        char output[17] = {};
        *result = pin_encrypt(key.c_str(), counted_card.data(), counted_pin.data(), output);
        return output;
    }

    decltype(&DesEncrypt) des_encrypt = nullptr;
    decltype(&DesDecrypt) des_decrypt = nullptr;
    decltype(&TripleDesEncrypt) triple_encrypt = nullptr;
    decltype(&TripleDesDecrypt) triple_decrypt = nullptr;
    decltype(&PinEncrypt) pin_encrypt = nullptr;
    decltype(&PinDecrypt) pin_decrypt = nullptr;
    decltype(&MakePinBlock) make_pin_block = nullptr;
};

TEST_F(DesPin, PublishedKnownAnswers) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},  // the classic worked example
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t" (FIPS 81)
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},  // NBS SP 500-20, variable plaintext
        {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},  // variable key
        {"1046913489980131", "0000000000000000", "88D55E54F54C97B4"},  // permutation operation
        {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},  // substitution tables
    };
    // Each vector is checked in both directions against the published values. A round trip alone
    // would also pass with a cipher that is wrong but reversible.
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        EXPECT_EQ(Encrypt(v.key, v.plain), v.cipher);
        EXPECT_EQ(Decrypt(v.key, v.cipher), v.plain);
    }
}

TEST_F(DesPin, AgreesWithOpenSslOnRandomBlocks) {
    for (int i = 0; i < 200; ++i) {
        const std::string key1 = RandomHex(), key2 = RandomHex(), block = RandomHex();
        // The trace prints both keys and the block, which is the only way to repeat a failure on
        // random input.
        SCOPED_TRACE(key1 + " " + key2 + " " + block);
        EXPECT_EQ(Encrypt(key1, block), OracleDes(key1, block, true));
        EXPECT_EQ(Decrypt(key1, block), OracleDes(key1, block, false));
        char output[17] = {};
        triple_encrypt(key1.c_str(), key2.c_str(), block.c_str(), output);
        EXPECT_EQ(std::string(output), OracleTripleDes(key1, key2, block, true));
        // The block is deciphered directly as if it were a cipher text, not taken from the
        // encryption above, so the two directions are checked independently.
        triple_decrypt(key1.c_str(), key2.c_str(), output, block.c_str());
        EXPECT_EQ(std::string(output), OracleTripleDes(key1, key2, block, false));
    }
}

TEST_F(DesPin, HexModeDetails) {
    // Output: 16 upper-case characters, no terminating zero.
    char output[20];
    std::memset(output, '#', sizeof output);
    des_encrypt("133457799BBCDFF1", "0123456789ABCDEF", output);
    EXPECT_EQ(std::string(output, sizeof output), "85E813540F0AB405####");
    // Lower-case hex reads like upper case.
    EXPECT_EQ(Encrypt("133457799bbcdff1", "0123456789abcdef"), "85E813540F0AB405");
    // Triple DES with one key twice is single DES.
    char triple[17] = {};
    // With K1 equal to K2 the decryption in the middle undoes the first encryption, and only the
    // last one remains. The result must therefore be the single-DES value from above.
    triple_encrypt("133457799BBCDFF1", "133457799BBCDFF1", "0123456789ABCDEF", triple);
    EXPECT_STREQ(triple, "85E813540F0AB405");
}

TEST_F(DesPin, HexTextsShorterThan16CharactersAreNotReadPastTheirEnd) {
    // Each text in a heap block of exactly its size, so that a read past its zero is
    // caught.
    auto exact = [](const std::string& text) {
        std::vector<char> bytes(text.begin(), text.end());
        bytes.push_back('\0');
        return bytes;
    };
    // 12 characters, so the last four are taken as zeros: "133457799BBC" acts as
    // "133457799BBC0000". In the same way "0123" acts as "0123000000000000", and the empty text as
    // sixteen zeros.
    const auto key = exact("133457799BBC");
    const auto key2 = exact("0EE0B291EDAB73BC");
    const auto input = exact("0123");
    const auto empty = exact("");
    // The characters a short text lacks read as "0".
    char output[17] = {};
    // The same output buffer serves all four calls. Each one rewrites the first 16 characters and
    // leaves the final zero in place.
    des_encrypt(key.data(), input.data(), output);
    EXPECT_STREQ(output, Encrypt("133457799BBC0000", "0123000000000000").c_str());
    des_decrypt(key.data(), output, input.data());
    EXPECT_STREQ(output, Decrypt("133457799BBC0000", "0123000000000000").c_str());
    triple_encrypt(key.data(), key2.data(), empty.data(), output);
    EXPECT_EQ(std::string(output),
              OracleTripleDes("133457799BBC0000", "0EE0B291EDAB73BC", std::string(16, '0'), true));
    // The keys trade places compared with the encryption, so that the short text is tried once as
    // the first key and once as the second.
    triple_decrypt(key2.data(), key.data(), output, input.data());
    EXPECT_EQ(std::string(output),
              OracleTripleDes("0EE0B291EDAB73BC", "133457799BBC0000", "0123000000000000", false));
}

TEST_F(DesPin, AfterASuccessfulPinCallTheDesExportsWorkOnRawBytes) {
    // Starting at -1 makes sure the 0 checked below was stored by the call.
    int32_t result = -1;
    PinEncryptHex("0123456789ABCDEF", "4111111111111111", "1234", &result);
    ASSERT_EQ(result, 0);

    // The same key and block as the hex tests, now as 8 bytes each, so the same cipher value is
    // expected.
    const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    unsigned char output[10];
    std::memset(output, '#', sizeof output);
    des_encrypt(reinterpret_cast<const char*>(key), reinterpret_cast<const char*>(plain),
                reinterpret_cast<char*>(output));
    EXPECT_EQ(ToHex(output, 8), "85E813540F0AB405");
    // Raw mode writes exactly 8 bytes, not 16 characters.
    EXPECT_EQ(output[8], '#');
    unsigned char back[8];
    des_decrypt(reinterpret_cast<const char*>(key), reinterpret_cast<char*>(back),
                reinterpret_cast<const char*>(output));
    EXPECT_EQ(std::memcmp(back, plain, 8), 0);

    // A MakePinBlock that fails its checks brings hex text back.
    SetHexMode();
    EXPECT_EQ(Encrypt("133457799BBCDFF1", "0123456789ABCDEF"), "85E813540F0AB405");
}

TEST_F(DesPin, PinEncryptMakesFormat0Blocks) {
    struct Vector {
        const char* card;
        const char* pin;
        const char* clear_block;  // PIN block XOR PAN block
    };
    // Worked for the second row: PIN 1234 gives 041234FFFFFFFFFF (control 0, count 4, digits, F
    // fill). The card's last 12 digits without the check digit give 0000111111111111. The XOR of
    // the two is 041225EEEEEEEEEE.
    const Vector vectors[] = {
        {"43219876543210987", "1234", "0412AC89ABCDEF67"},  // the ISO 9564 format-0 example
        {"4111111111111111", "1234", "041225EEEEEEEEEE"},
        {"5555555555554444", "12345", "0512610AAAAAABBB"},  // odd count: F after the last digit
        {"1234567890123", "987654321", "0998646064676FED"},  // 13 digits, 9-digit PIN
    };
    const std::string key = "0123456789ABCDEF";
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.card);
        int32_t result = -1;
        // From the second row on, the process is in raw mode because of the previous success, yet
        // the key is still given as hex text: the PIN exports read hex whatever the mode.
        const std::string block = PinEncryptHex(key, v.card, v.pin, &result);
        ASSERT_EQ(result, 0);
        // Deciphering with OpenSSL keeps this check independent of both the library's DES and its
        // current data mode.
        EXPECT_EQ(OracleDes(key, block, false), v.clear_block);

        // And back out of the block.
        auto card = Counted(v.card);
        // Room for the 2-byte length and up to nine digits. No terminator is relied on, so the
        // text is rebuilt below from the returned length.
        std::vector<char> pin_output(12, '#');
        ASSERT_EQ(pin_decrypt(key.c_str(), card.data(), pin_output.data(), block.c_str()), 0);
        int16_t length = 0;
        std::memcpy(&length, pin_output.data(), sizeof length);
        EXPECT_EQ(length, static_cast<int16_t>(std::strlen(v.pin)));
        EXPECT_EQ(std::string(pin_output.data() + 2, static_cast<std::size_t>(length)), v.pin);
    }
}

TEST_F(DesPin, PinEncryptReportsBadArgumentsAndWritesNothing) {
    struct Case {
        const char* key;
        const char* card;
        const char* pin;
        int32_t result;
    };
    // Each row spoils one argument only, so the result names it: 1 for the key, 2 for the card, 3
    // for the PIN. The limits sit right beside accepted values: 13 card digits and 9 PIN digits
    // pass in the test above, while 12 and 10 are refused here.
    const Case cases[] = {
        {"0123456789abcdef", "4111111111111111", "1234", 1},  // lower case refused here
        {"0123456789ABCDE", "4111111111111111", "1234", 1},
        {"0123456789ABCDEF0", "4111111111111111", "1234", 1},
        {"0123456789ABCDEG", "4111111111111111", "1234", 1},
        {"0123456789ABCDEF", "411111111111", "1234", 2},  // 12 digits
        {"0123456789ABCDEF", "41111111111X1111", "1234", 2},
        {"0123456789ABCDEF", "4111111111111111", "1234567890", 3},  // 10 digits
        {"0123456789ABCDEF", "4111111111111111", "", 3},
        {"0123456789ABCDEF", "4111111111111111", "12a4", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.card + " " + c.pin);
        auto card = Counted(c.card);
        auto pin = Counted(c.pin);
        char output[17];
        std::memset(output, '#', sizeof output);
        EXPECT_EQ(pin_encrypt(c.key, card.data(), pin.data(), output), c.result);
        EXPECT_EQ(std::string(output, sizeof output), std::string(sizeof output, '#'));
    }
    // The refusals left the data mode alone: still hex text.
    EXPECT_EQ(Encrypt("133457799BBCDFF1", "0123456789ABCDEF"), "85E813540F0AB405");
}

TEST_F(DesPin, PinDecryptRefusesBadBlocks) {
    const std::string key = "0123456789ABCDEF";
    auto card = Counted("4111111111111111");
    char pin_output[12];
    // Not 16 upper-case hex characters.
    EXPECT_EQ(pin_decrypt(key.c_str(), card.data(), pin_output, "0412a5eeeeeeeeee"), 4);
    EXPECT_EQ(pin_decrypt(key.c_str(), card.data(), pin_output, "0412"), 4);
    // A block whose control half is not 0, or whose count is 0 or above 9.
    for (const char* clear : {"141225EEEEEEEEEE", "001225EEEEEEEEEE", "0A1225EEEEEEEEEE"}) {
        SCOPED_TRACE(clear);
        // The card's half of the XOR starts with four zeros, so the first two characters of the
        // clear block reach the check unchanged: "14" has control 1, "00" has count 0 and "0A" has
        // count 10.
        const std::string block = OracleDes(key, clear, true);
        EXPECT_EQ(pin_decrypt(key.c_str(), card.data(), pin_output, block.c_str()), 4);
    }
    // Sixteen zeros are a well-formed block text, so results 1 and 2 can only come from the key
    // and the card.
    EXPECT_EQ(pin_decrypt("0123456789abcdef", card.data(), pin_output, "0000000000000000"), 1);
    auto short_card = Counted("411111111111");
    EXPECT_EQ(pin_decrypt(key.c_str(), short_card.data(), pin_output, "0000000000000000"), 2);
}

TEST_F(DesPin, MakePinBlockUsesTheWorkingKeyUnderTheMasterKey) {
    const std::string working_key = "0123456789ABCDEF";
    // The export expects the working key as single DES under the master key, in hex. It has to
    // recover that key before it can encipher the PIN block.
    const std::string encrypted_working_key = OracleDes(kMasterKey, working_key, true);
    char output[20];
    std::memset(output, '#', sizeof output);
    // MakePinBlock returns 1 for success and 0 for failure, whereas PinEncrypt and PinDecrypt
    // return 0 for success.
    ASSERT_EQ(make_pin_block("4111111111111111", "1234", "", encrypted_working_key.c_str(), output), 1);
    const std::string block(output, 16);
    EXPECT_EQ(OracleDes(working_key, block, false), "041225EEEEEEEEEE");
    EXPECT_EQ(std::string(output + 16, 4), "####") << "no terminating zero";

    // A bad PIN: 0, output untouched.
    std::memset(output, '#', sizeof output);
    EXPECT_EQ(make_pin_block("4111111111111111", "12x4", "", encrypted_working_key.c_str(), output), 0);
    EXPECT_EQ(std::string(output, sizeof output), std::string(sizeof output, '#'));

    // Texts beyond 34 characters are refused instead of overflowing.
    const std::string long_card(35, '4');
    // 35 is the first length refused and 34 the last accepted, for the card and the PIN text
    // alike. The output still holds its "#" fill from the bad-PIN check, so the comparison below
    // covers both of these refusals.
    EXPECT_EQ(make_pin_block(long_card.c_str(), "1234", "", encrypted_working_key.c_str(), output), 0);
    EXPECT_EQ(make_pin_block("4111111111111111", std::string(35, '1').c_str(), "",
                             encrypted_working_key.c_str(), output),
              0);
    EXPECT_EQ(std::string(output, sizeof output), std::string(sizeof output, '#'));
    // 34 digits still fit (and a 34-digit card number is a valid one).
    EXPECT_EQ(make_pin_block(std::string(34, '4').c_str(), "1234", "", encrypted_working_key.c_str(), output),
              1);
}

}  // namespace
