#include "DeferredUnits.h"

namespace plugin {

namespace {
bool initialized = false;
}

void initializeControlUnits()
{
    initialized = true;
}

void finalizeControlUnits()
{
    initialized = false;
}

bool controlUnitsInitialized()
{
    return initialized;
}

QString unloadCheck()
{
    return initialized ? QString::fromLatin1(kMissingFinalizeText) : QString();
}

} // namespace plugin
