#pragma once

#include <cstdint>

// The calling interface the host relies on: argument order as below; the unnamed arguments are
// not read. The handle is wide enough for a pointer on this platform.
extern "C" {
void DBSync(std::uint32_t, std::uintptr_t databaseHandle, std::uint32_t);
void Ex_F_RRelatorioEmbarqueRastreabilidade_v2(std::uint32_t, std::uint8_t modal);
void LibExit();
}

// Names the host looks the exports up by.
inline constexpr const char *kExportDBSync = "DBSync";
inline constexpr const char *kExportOpenReport = "Ex_F_RRelatorioEmbarqueRastreabilidade_v2";
inline constexpr const char *kExportLibExit = "LibExit";
