#pragma once
// Which backend the program's connections use, by the platform configuration's
// [database] backend. Backends register a factory under their name; the
// program calls SelectConfiguredBackend once at start, after the configuration
// was read. The platform knows "odbc"; a stand-in database registers itself
// (the program links it and calls its registration first).
//
//   erp_sandbox::RegisterBackend();                  // registers "sandbox"
//   db::SelectConfiguredBackend(/*testMode=*/true);  // sets the default backend
//
// The rules:
// - a configuration file was read: its backend is used, whatever the mode;
// - no configuration file: only test mode runs, on "sandbox"; otherwise
//   sys::ConfigError names the missing file (a till that lost its
//   configuration must not post its sales into a local stand-in);
// - a backend name that no factory serves throws sys::ConfigError naming it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/backend.h"
#include "platform/sys/config.h"

namespace db {

using BackendFactory = std::function<std::shared_ptr<Backend>(const sys::PlatformConfig&)>;

// Registers (or replaces) the factory of a backend name (any letter case);
// an empty factory removes the name.
void RegisterBackendFactory(const std::string& name, BackendFactory factory);
// Names with a factory, sorted ("odbc" always).
std::vector<std::string> RegisteredBackends();
// The backend name the rules above choose for `config`. Throws sys::ConfigError.
std::string ConfiguredBackendName(const sys::PlatformConfig& config, bool testMode);
// Makes the backend chosen for `config` the default backend and answers its
// name. Throws sys::ConfigError (a missing configuration, an unknown name) and
// whatever the factory throws.
std::string SelectBackend(const sys::PlatformConfig& config, bool testMode);
// The same with the configuration in force (sys::Config()).
std::string SelectConfiguredBackend(bool testMode);

}  // namespace db
