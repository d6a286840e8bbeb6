/*
 * Reads and replaces whole files through POSIX calls, and provides ASCII text helpers for names
 * and lines. Reading hands over the bytes unchanged. Writing completes a temporary file beside the
 * target before renaming it into place. System call failures come back as return values, not
 * exceptions.
 */
#include "platform/sys/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys::detail {

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means a part of the path is not a folder, so the file cannot exist there either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // Drops what was read so far, so a failed read never passes for a short file.
            bytes.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

namespace {

// Makes the missing folders of `folder`, each for its user alone (0700).
bool CreateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    const std::filesystem::path parent = folder.parent_path();
    // Parents come first: for /a/b/c with only /a present, the inner call makes /a/b, then this
    // one makes c.
    if (!parent.empty() && parent != folder && !CreateFolders(parent)) return false;
    // EEXIST counts as success because another process may make the folder after the check above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool createFolders) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    if (createFolders && !CreateFolders(folder)) return false;

    // Permission bits: those of the file it replaces, else its user's alone.
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) mode = st.st_mode & 07777;

    // It must be in the target's folder, since rename cannot cross file systems. For "a.ini" the
    // pattern is ".a.ini.XXXXXX"; mkstemp overwrites the X's, so tmpl then holds the real name.
    std::string tmpl = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    bool ok = true;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fchmod(fd, mode) != 0) ok = false;
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmpl.c_str(), file.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmpl.c_str());
    return ok;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Bytes outside A-Z must match exactly, so accented or Korean letters in UTF-8 get no case
// folding.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // "a\r\n\r\nb" gives "a", "" and "b". "a\n" gives just "a", because pos then equals the size
    // and the loop ends.
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

}  // namespace sys::detail
