#pragma once

#include <QString>
#include <span>

namespace webservices {

// The twelve binding modules, in the order their initialisations run at library load.
std::span<const char16_t *const> bindingModules();

// Runs every module's initialisation in order: each registers its interfaces and types with the SOAP
// runtime's registries, then the registries are sealed. A module already registered registers nothing.
void initializeWebServiceModules();

// The same, run when a registry is first read instead of now (what the plug-in's load does:
// most sessions never call a service, and reading the catalogues costs milliseconds).
void deferWebServiceModules();

// Runs one module's initialisation (a second run does nothing); for callers that load one module.
void initializeWebServiceModule(const QString &module);

// Releases the registries, as the SOAP runtime does when the library unloads.
void finalizeWebServiceModules();

} // namespace webservices
