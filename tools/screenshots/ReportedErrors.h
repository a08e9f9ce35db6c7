#pragma once

#include "platform/db/DatabaseError.h"
#include "platform/settings/InstallationSettings.h"

#include <cstdio>

// Runs a screenshot tool's work; a database or settings error is said on standard error (exit 1)
// instead of ending the program unexplained.
template <typename Work> int reportingErrors(Work work)
{
    try {
        return work();
    } catch (const db::DatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const settings::SettingsError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    }
    return 1;
}
