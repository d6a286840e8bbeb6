#include "platform/sys/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sys/config.h"

namespace sys {
namespace {

// Closes one entry to group and others; answers whether it is a folder of ours
// to go into.
bool Tighten(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const mode_t mode = st.st_mode & 07777;
    if ((mode & 077) != 0) ::chmod(path.c_str(), mode & ~static_cast<mode_t>(077));
    return S_ISDIR(st.st_mode);
}

}  // namespace

void MakeNewFilesPrivate() { ::umask(077); }

void KeepPrivate(const std::vector<std::filesystem::path>& paths) {
    for (const std::filesystem::path& path : paths) {
        if (!Tighten(path)) continue;
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                                         ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (!Tighten(it->path())) it.disable_recursion_pending();
    }
}

std::filesystem::path UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg);
    return HomeFolder() / ".local" / "share";
}

std::vector<std::filesystem::path> OwnUserFiles() {
    std::vector<std::filesystem::path> files = {UserConfigFolder() / "moriq_pos", UserDataFolder() / "moriq_pos",
                                                DefaultPlatformConfigPath()};
    try {
        files.push_back(RegistryFile());
    } catch (const ConfigError&) {
        // A configuration that cannot be read names no registry file; the
        // start-up reports it.
    }
    return files;
}

}  // namespace sys
