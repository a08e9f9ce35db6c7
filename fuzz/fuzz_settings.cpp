// The installation settings file as bytes: read, then asked what the programs ask of it. A file
// the reader refuses (SettingsError, e.g. a clock offset out of range) is an answer, not a finding.
#include "platform/settings/InstallationSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const settings::InstallationSettings read = settings::InstallationSettings::parse(content);
        (void)read.folderForAlias(read.serverAlias);
        (void)read.aliasFolders();
        (void)read.effectiveClockOffsetSeconds();
    } catch (const settings::SettingsError &) {
    }
    return 0;
}
