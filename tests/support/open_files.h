#pragma once
// Which files and folders another user of the machine could read, write or
// enter: every entry under `root` (root included, links not followed) whose
// mode gives group or others any right, as "<path> <octal mode>".
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> OpenToOthers(const std::filesystem::path& root) {
    std::vector<std::string> open;
    auto check = [&](const std::filesystem::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0) return;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        open.push_back(p.string() + " " + mode);
    };
    check(root);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        check(it->path());
    return open;
}

// Opens every entry under `root` to everyone as an earlier run with another
// file mode mask could have left them: folders 0755, files 0644.
inline void OpenToEveryone(const std::filesystem::path& root) {
    using std::filesystem::perms;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        std::filesystem::permissions(it->path(),
                                     it->is_directory() ? perms(0755) : perms(0644),
                                     std::filesystem::perm_options::replace, ec);
    std::filesystem::permissions(root, perms(0755), std::filesystem::perm_options::replace, ec);
}

}  // namespace test_support
