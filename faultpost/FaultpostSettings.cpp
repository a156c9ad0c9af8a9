/*
 * Fills a settings value with two reads from the profile and checks neither string.
 */
#include "faultpost/FaultpostSettings.h"

FaultpostSettings FaultpostSettings::Load(const os::ProfileStore& profile)
{
    FaultpostSettings settings;
    settings.endpoint = profile.GetString(kSection, kEndpointKey);
    settings.userName = profile.GetString(kSection, kUserNameKey);
    return settings;
}
