/*
 * Encrypts text with AES-256-GCM under a key kept in a file, and decrypts it again. Seal gets the
 * key, making the file if need be, draws a new nonce and writes nonce, ciphertext and tag in that
 * order as hex behind a mark; Unseal cuts them apart by the same fixed sizes. Unseal only reads
 * the key, since a newly made one could not open text sealed before. The key is read from its file
 * on each call and not cached.
 */
#include "platform/sys/sealed_text.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

namespace sys {

namespace {

// 12 bytes is the nonce length OpenSSL uses for GCM unless told otherwise, and no call here sets
// another. Unseal finds the parts by these sizes, so changing the nonce or tag length makes
// existing sealed texts unreadable.
constexpr std::size_t kKeyBytes = 32, kNonceBytes = 12, kTagBytes = 16;
constexpr char kMark[] = "s1:";  // the form's version, so a later one can differ
using Key = std::array<unsigned char, kKeyBytes>;

// getrandom may be interrupted or deliver fewer bytes than asked for, so the loop goes on until n
// reaches 0. After false, out may be partly filled.
bool Random(unsigned char* out, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::getrandom(out, n, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ReadKey(const std::filesystem::path& file, Key& key) {
    // O_NOFOLLOW refuses a symbolic link as the file itself. The checks below use the open
    // descriptor, so they concern the very file that is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // The mode test wants no group or other bits: 0600 & 077 is 0 and passes, 0640 & 077 is 040
    // and is refused.
    struct stat st {};
    // A key others may read or that belongs to someone else is no key of ours.
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                     (st.st_mode & 077) == 0;
    // Nothing is read from a refused file, and one shorter than 32 bytes fails.
    const bool ok = own && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    return ok;
}

// The user's key; made when there is none yet. Two processes making it at
// once agree: the new key is written under a name of its own and linked into
// place, which fails for the second, who then reads the first's.
bool TheKey(const std::filesystem::path& file, Key& key) {
    if (ReadKey(file, key)) return true;
    Key fresh;
    if (!Random(fresh.data(), fresh.size())) return false;
    std::error_code ec;
    // The error is not looked at, because without the folder the open below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + "." + std::to_string(::getpid()) + ".new";
    // The mode is given at creation, so the file has no group or other bits from the start and
    // passes ReadKey's test.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const ssize_t put = ::write(fd, fresh.data(), fresh.size());
    const bool written = put == static_cast<ssize_t>(fresh.size()) && ::fsync(fd) == 0;
    // Why the key could not be written stays in errno for the caller.
    const int error = written ? 0 : put >= 0 && put < static_cast<ssize_t>(fresh.size()) ? ENOSPC : errno;
    ::close(fd);
    // link does not overwrite, so an existing file that ReadKey refused stays as it is and the
    // last ReadKey fails again. The result can be ignored because that read settles the outcome.
    if (written) (void)::link(temp.c_str(), file.c_str());
    ::unlink(temp.c_str());
    if (!written) {
        // close and unlink may have changed errno in the meantime.
        errno = error;
        return false;
    }
    return ReadKey(file, key);
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Two lower-case digits per byte: 0xAB gives digits[10] and digits[11], "ab". The unsigned type
// keeps the index within 0 to 15.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(const std::string& text) {
    // An even length also guarantees that text[i + 1] exists in the loop. Only the lower-case
    // digits Hex writes are accepted.
    if (text.size() % 2) return std::nullopt;
    auto value = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace

std::string Seal(const std::filesystem::path& keyFile, const std::string& clear) {
    Key key;
    if (!TheKey(keyFile, key)) return "";
    // GCM must not use a nonce twice with one key, so each call draws its own; the same text
    // sealed twice therefore looks different.
    std::string nonce(kNonceBytes, '\0');
    if (!Random(reinterpret_cast<unsigned char*>(nonce.data()), nonce.size())) return "";
    Cipher c(EVP_CIPHER_CTX_new());
    std::string body(clear.size(), '\0'), tag(kTagBytes, '\0');
    int n = 0, last = 0;
    // The order matters: the tag can be fetched only after EncryptFinal. GCM does not pad, so body
    // is exactly as long as clear.
    if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                                 reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
        EVP_EncryptUpdate(c.get(), reinterpret_cast<unsigned char*>(body.data()), &n,
                          reinterpret_cast<const unsigned char*>(clear.data()), static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(body.data()) + n, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        return "";
    // An 11-byte text gives 12 + 11 + 16 = 39 bytes, so 78 hex digits and 81 characters with the
    // mark.
    return kMark + Hex(nonce + body + tag);
}

std::optional<std::string> Unseal(const std::filesystem::path& keyFile, const std::string& sealed) {
    const std::string mark = kMark;
    if (sealed.compare(0, mark.size(), mark) != 0) return std::nullopt;
    const std::optional<std::string> bytes = FromHex(sealed.substr(mark.size()));
    // Exactly 28 bytes is valid and stands for an empty text; fewer would make the body length
    // below wrap around.
    if (!bytes || bytes->size() < kNonceBytes + kTagBytes) return std::nullopt;
    Key key;
    if (!ReadKey(keyFile, key)) return std::nullopt;
    const std::string nonce = bytes->substr(0, kNonceBytes);
    const std::string body = bytes->substr(kNonceBytes, bytes->size() - kNonceBytes - kTagBytes);
    std::string tag = bytes->substr(bytes->size() - kTagBytes);
    std::string clear(body.size(), '\0');
    Cipher c(EVP_CIPHER_CTX_new());
    int n = 0, last = 0;
    // The tag must be set before DecryptFinal, which checks it. DecryptUpdate has filled clear by
    // then, but it is returned only once that check succeeds.
    if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                                 reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
        EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(clear.data()), &n,
                          reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(clear.data()) + n, &last) != 1)
        return std::nullopt;
    return clear;
}

}  // namespace sys
