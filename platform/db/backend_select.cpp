/*
 * Picks the database backend by name and installs it as the default for connections. Registration
 * and selection share one map of factories, with names lower-cased when stored and when read from
 * the configuration. Selection resolves the name, finds its factory, runs it and hands the result
 * to SetDefaultBackend, so a backend must be registered before it is selected.
 */
#include "platform/db/backend_select.h"

#include <algorithm>
#include <map>

#include "platform/db/odbc.h"

namespace db {
namespace {

// Built on the first call, so a registration that runs during static initialization already finds
// the map with "odbc" in it.
std::map<std::string, BackendFactory>& Factories() {
    static std::map<std::string, BackendFactory> factories{
        {"odbc", [](const sys::PlatformConfig&) { return std::make_shared<OdbcBackend>(); }}};
    return factories;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void RegisterBackendFactory(const std::string& name, BackendFactory factory) {
    if (factory) {
        Factories()[Lower(name)] = std::move(factory);
    } else {
        Factories().erase(Lower(name));
    }
}

std::vector<std::string> RegisteredBackends() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

std::string ConfiguredBackendName(const sys::PlatformConfig& config, bool testMode) {
    if (config.sourceFile.empty()) {
        if (testMode) return "sandbox";
        throw sys::ConfigError(sys::DefaultPlatformConfigPath(), 0,
                               "the platform configuration file is missing; "
                               "without it only test mode runs "
                               "(on the ERP sandbox)");
    }
    return Lower(config.databaseBackend);
}

std::string SelectBackend(const sys::PlatformConfig& config, bool testMode) {
    const std::string name = ConfiguredBackendName(config, testMode);
    const auto it = Factories().find(name);
    if (it == Factories().end()) {
        // With no file read, the error names the default path; this happens in test mode when
        // nothing registered "sandbox".
        const auto file = config.sourceFile.empty() ? sys::DefaultPlatformConfigPath() : config.sourceFile;
        throw sys::ConfigError(file, 0, "database backend \"" + name + "\" is not built into this program");
    }
    // The factory runs first, so when it throws, the previous default stays in place.
    SetDefaultBackend(it->second(config));
    return name;
}

std::string SelectConfiguredBackend(bool testMode) {
    return SelectBackend(sys::Config(), testMode);
}

}  // namespace db
