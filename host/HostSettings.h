#pragma once
// The links and ids the host bridge uses. Each is a setting of
// "quillimar.conf" (engine::Settings); an unset key gives the default.
//
//   [links]
//   store = https://...       the application's page in the store (giveRate, the shared text)
//   developer = https://...   the maker's developer page in the store (showMoreApps)
//   social = https://...      the maker's page on a social network (LikeFaceBookPage)
//   [applovin]
//   sdk_key = ...             secret: never logged or shown
//   [startapp]
//   id = ...                  secret like the key (empty: StartApp is not used)

#include <string>

namespace host {

inline constexpr const char* kStorePageSetting = "links.store";
inline constexpr const char* kDeveloperPageSetting = "links.developer";
inline constexpr const char* kSocialPageSetting = "links.social";
inline constexpr const char* kAppLovinKeySetting = "applovin.sdk_key";
inline constexpr const char* kStartAppIdSetting = "startapp.id";

inline constexpr const char* kDefaultStorePage =
    "https://play.google.com/store/apps/details?id=com.quillimar.game";
inline constexpr const char* kDefaultDeveloperPage =
    "https://play.google.com/store/apps/developer?id=Quillimar";
inline constexpr const char* kDefaultSocialPage = "https://www.facebook.com/quillimar";

std::string storePage();
std::string developerPage();
std::string socialPage();
// Secret: hand it to the host and nowhere else.
std::string appLovinSdkKey();
std::string startAppId();

}  // namespace host
