#include "host/HostSettings.h"

namespace host {

std::string storePage() {
    return kDefaultStorePage;
}

std::string developerPage() {
    return kDefaultDeveloperPage;
}

std::string socialPage() {
    return kDefaultSocialPage;
}

std::string appLovinSdkKey() {
    return {};
}

std::string startAppId() {
    return {};
}

}  // namespace host
