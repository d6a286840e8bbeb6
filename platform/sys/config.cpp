/*
 * Reads the platform configuration, an INI-like text of sections and "name = value" lines, and
 * answers questions about it. The first query loads the file through LoadPlatformConfig and
 * ParsePlatformConfig into one process-wide copy, which later queries reuse until SetConfig
 * replaces it or ResetConfig drops it. A mutex guards that copy, and the single-value queries run
 * through WithConfig, which hands back results by value. Mistakes in the text raise ConfigError
 * with the file and line instead of being skipped.
 */
#include "platform/sys/config.h"

#include "platform/sys/files.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace sys {

using detail::AsciiLower;
using detail::EqualsNoCase;
using detail::TrimBlanks;

ConfigError::ConfigError(std::filesystem::path f, int l, const std::string& reason)
    : std::runtime_error(f.string() + (l > 0 ? ", line " + std::to_string(l) : std::string()) + ": " + reason),
      file(std::move(f)),
      line(l) {}

std::filesystem::path UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one is ignored in favour of
    // .config in the home folder.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg);
    return HomeFolder() / ".config";
}

// Tries HOME, then the user's entry in the password database, then /tmp, so the answer is never an
// empty path.
std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buf[4096];
        // pw_dir points into buf, so it is copied to homeDir before buf goes out of scope.
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) homeDir = found->pw_dir;
    }
    if (homeDir.empty()) homeDir = "/tmp";
    return homeDir;
}

std::filesystem::path DefaultPlatformConfigPath() {
    const char* env = std::getenv("MORIQ_CONFIG");
    // A path from the environment is taken as it stands; an empty variable counts as unset.
    if (env && env[0]) return std::filesystem::path(env);
    return UserConfigFolder() / "moriq_pos" / "platform.conf";
}

namespace {

enum class Section { None, Odbc, Database, Erp, ComPorts, Printers, Registry };

std::optional<Section> SectionByName(std::string_view name) {
    static const std::pair<const char*, Section> kSections[] = {
        {"odbc", Section::Odbc},          {"database", Section::Database}, {"erp", Section::Erp},
        {"com_ports", Section::ComPorts}, {"printers", Section::Printers}, {"registry", Section::Registry},
    };
    for (const auto& [n, s] : kSections)
        if (EqualsNoCase(name, n)) return s;
    return std::nullopt;
}

// "COM<n>" with n from 1 to 255, as Windows numbers its ports.
std::optional<int> ComPortNumber(std::string_view name) {
    // Three letters plus one to three digits, so n stays at or below 999 and cannot overflow.
    // Leading zeros pass: "com03" is port 3.
    if (name.size() < 4 || name.size() > 6 || !EqualsNoCase(name.substr(0, 3), "com")) return std::nullopt;
    int n = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 255) return std::nullopt;
    return n;
}

std::filesystem::path ResolvePath(std::string_view value, const std::filesystem::path& file) {
    std::filesystem::path p{std::string(value)};
    // An empty value stays empty instead of becoming the configuration's folder, which lets
    // RegistryFile see that nothing was configured. A relative "reg.ini" in /etc/pos/platform.conf
    // becomes /etc/pos/reg.ini.
    if (p.empty() || p.is_absolute()) return p;
    return file.parent_path() / p;
}

}  // namespace

PlatformConfig ParsePlatformConfig(std::string_view text, const std::filesystem::path& fileName) {
    PlatformConfig cfg;
    cfg.sourceFile = fileName;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte-order mark

    Section section = Section::None;
    std::string sectionName;
    int lineNo = 0;
    for (const std::string& raw : detail::SplitLines(text)) {
        ++lineNo;
        std::string_view line = TrimBlanks(raw);
        // Builds the error without throwing it, so each call site shows its own throw.
        auto fail = [&](const std::string& reason) -> ConfigError { return ConfigError(fileName, lineNo, reason); };
        // Comments are recognised only at the start of a line; a '#' or ';' after a value belongs
        // to the value.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;

        if (line[0] == '[') {
            if (line.back() != ']') throw fail("section header without ']': " + std::string(line));
            std::string_view name = TrimBlanks(line.substr(1, line.size() - 2));
            auto s = SectionByName(name);
            if (!s)
                throw fail("unknown section [" + std::string(name) +
                           "] (known: odbc, database, erp, com_ports, printers, registry)");
            section = *s;
            sectionName = AsciiLower(name);
            continue;
        }

        // Splits at the first '=' only, so a value may hold more of them: "extra_attributes =
        // A=1;B=2" gives the value "A=1;B=2".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw fail("expected \"name = value\" or [section], found: " + std::string(line));
        std::string_view name = TrimBlanks(line.substr(0, eq));
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        if (name.empty()) throw fail("setting without a name: " + std::string(line));
        // Because of this check, the None case of the switch below is never reached.
        if (section == Section::None) throw fail("setting \"" + std::string(name) + "\" before the first [section]");

        auto unknown = [&]() -> ConfigError {
            return fail("unknown setting \"" + std::string(name) + "\" in [" + sectionName + "]");
        };
        switch (section) {
            case Section::None: break;
            case Section::Odbc:
                if (EqualsNoCase(name, "sql_server_driver")) {
                    if (value.empty()) throw fail("sql_server_driver needs a driver name");
                    cfg.odbcSqlServerDriver = value;
                } else if (EqualsNoCase(name, "extra_attributes")) {
                    cfg.odbcExtraAttributes = value;
                } else {
                    throw unknown();
                }
                break;
            case Section::Database:
                if (EqualsNoCase(name, "backend")) {
                    // The lower-case form is what gets stored, so "ODBC" in the file is kept as
                    // "odbc".
                    std::string b = AsciiLower(value);
                    if (b != "odbc" && b != "sandbox")
                        throw fail("backend must be \"odbc\" or \"sandbox\", not \"" + std::string(value) + "\"");
                    cfg.databaseBackend = b;
                } else if (EqualsNoCase(name, "sandbox_file")) {
                    cfg.sandboxFile = ResolvePath(value, fileName);
                } else {
                    throw unknown();
                }
                break;
            case Section::Erp:
                if (EqualsNoCase(name, "web_host"))
                    cfg.erpWebHost = value;
                else
                    throw unknown();
                break;
            case Section::ComPorts: {
                auto n = ComPortNumber(name);
                if (!n) throw fail("\"" + std::string(name) + "\" is not a port name (COM1 to COM255) in [com_ports]");
                if (value.empty()) throw fail(std::string(name) + " needs a device path");
                // The key is the number, so a later line for the same port replaces the earlier
                // one, even when spelled differently (COM3, com03).
                cfg.comPorts[*n] = value;
                break;
            }
            case Section::Printers: {
                if (value.empty()) throw fail("printer \"" + std::string(name) + "\" needs a backend");
                bool replaced = false;
                // Printer names match without regard to case. A repeated name takes the new
                // backend but keeps its first spelling and its place in the list.
                for (auto& [printer, backend] : cfg.printers)
                    if (EqualsNoCase(printer, name)) {
                        backend = value;
                        replaced = true;
                    }
                if (!replaced) cfg.printers.emplace_back(name, value);
                break;
            }
            case Section::Registry:
                if (EqualsNoCase(name, "file"))
                    cfg.registryFile = ResolvePath(value, fileName);
                else
                    throw unknown();
                break;
        }
    }
    return cfg;
}

PlatformConfig LoadPlatformConfig(const std::filesystem::path& file) {
    std::string bytes;
    switch (detail::ReadWholeFile(file, bytes)) {
        // A missing file is no error and gives the default configuration, whereas a file that
        // exists but cannot be read raises ConfigError.
        case detail::ReadResult::Missing: return PlatformConfig{};
        case detail::ReadResult::Failed: throw ConfigError(file, 0, "the file cannot be read");
        case detail::ReadResult::Ok: break;
    }
    return ParsePlatformConfig(bytes, file);
}

namespace {

std::mutex gConfigMutex;
std::optional<PlatformConfig> gConfig;

// The caller must hold gConfigMutex. If loading throws, gConfig stays empty and the next query
// tries the file again.
const PlatformConfig& LoadedLocked() {
    if (!gConfig) gConfig = LoadPlatformConfig(DefaultPlatformConfigPath());
    return *gConfig;
}

// Runs f on the loaded configuration under the lock. The plain auto return type copies the result
// out, so it stays valid after SetConfig or ResetConfig. f must not call anything that locks
// gConfigMutex again, such as Config or another query, because std::mutex is not recursive and the
// call would deadlock.
template <typename F>
auto WithConfig(F f) {
    std::lock_guard lock(gConfigMutex);
    return f(LoadedLocked());
}

}  // namespace

const PlatformConfig& Config() {
    std::lock_guard lock(gConfigMutex);
    return LoadedLocked();
}

void SetConfig(PlatformConfig config) {
    std::lock_guard lock(gConfigMutex);
    gConfig = std::move(config);
}

void ResetConfig() {
    std::lock_guard lock(gConfigMutex);
    // Nothing is read here; the next query loads the file anew and looks up the environment
    // variables again.
    gConfig.reset();
}

std::string OdbcSqlServerDriver() {
    return WithConfig([](const PlatformConfig& c) { return c.odbcSqlServerDriver; });
}

std::string OdbcExtraAttributes() {
    return WithConfig([](const PlatformConfig& c) { return c.odbcExtraAttributes; });
}

std::string DatabaseBackend() {
    return WithConfig([](const PlatformConfig& c) { return c.databaseBackend; });
}

std::filesystem::path SandboxDatabaseFile() {
    return WithConfig([](const PlatformConfig& c) { return c.sandboxFile; });
}

std::string ErpWebHost() {
    return WithConfig([](const PlatformConfig& c) { return c.erpWebHost; });
}

std::string ComPortDevice(const PlatformConfig& config, int portNumber) {
    // Port numbers below 1 have no device. MSComm::Open turns an empty answer into error 8002.
    if (portNumber < 1) return {};
    auto it = config.comPorts.find(portNumber);
    if (it != config.comPorts.end()) return it->second;
    // An unlisted port falls back to the Linux serial naming, which counts from 0: COM4 becomes
    // /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

std::string ComPortDevice(int portNumber) {
    // Calls the overload that takes a configuration, which does not lock, so it can run inside
    // WithConfig.
    return WithConfig([portNumber](const PlatformConfig& c) { return ComPortDevice(c, portNumber); });
}

std::optional<std::string> PrinterBackend(std::string_view printerName) {
    return WithConfig([printerName](const PlatformConfig& c) -> std::optional<std::string> {
        for (const auto& [printer, backend] : c.printers)
            if (EqualsNoCase(printer, printerName)) return backend;
        // nullopt means the printer is not listed, which differs from a listed one: the parser
        // refuses an empty backend.
        return std::nullopt;
    });
}

std::filesystem::path RegistryFile() {
    std::filesystem::path configured = WithConfig([](const PlatformConfig& c) { return c.registryFile; });
    if (!configured.empty()) return configured;
    return UserConfigFolder() / "moriq_pos" / "registry.ini";
}

std::filesystem::path ConfigFolder() {
    std::filesystem::path file;
    try {
        file = WithConfig([](const PlatformConfig& c) { return c.sourceFile; });
    } catch (const ConfigError&) {
        // The start-up reports the file; its folder is still the place.
    }
    // Reached with an empty path when loading failed or when the configuration names no source
    // file, for example one given to SetConfig without it. The default path then supplies the
    // folder, whether or not a file exists there.
    if (file.empty()) file = DefaultPlatformConfigPath();
    return file.parent_path();
}

}  // namespace sys
