#pragma once

#include <QString>

namespace plugin {

// The shared controls' deferred unit initialisation and finalisation, which a library using them
// must run itself: initialise at load, finalise before unload.
void initializeControlUnits();
void finalizeControlUnits();
bool controlUnitsInitialized();

// The controls' complaint when the library goes away without the finalisation; empty when all is well.
QString unloadCheck();
inline constexpr char kMissingFinalizeText[] = "Need call dxFinalize before free library!";

} // namespace plugin
