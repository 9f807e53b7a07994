/*
 * Looks up each link or id in the settings when it is asked for, with no copy kept here.
 */
#include "host/HostSettings.h"

#include "engine/Settings.h"

namespace host {

std::string storePage() {
    return engine::Settings::getInstance().get(kStorePageSetting, kDefaultStorePage);
}

std::string developerPage() {
    return engine::Settings::getInstance().get(kDeveloperPageSetting, kDefaultDeveloperPage);
}

std::string socialPage() {
    return engine::Settings::getInstance().get(kSocialPageSetting, kDefaultSocialPage);
}

// No default is passed here, unlike for the links, so callers must expect a key that is not set.
std::string appLovinSdkKey() {
    return engine::Settings::getInstance().get(kAppLovinKeySetting);
}

std::string startAppId() {
    return engine::Settings::getInstance().get(kStartAppIdSetting);
}

}  // namespace host
