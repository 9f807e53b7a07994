#include "app/Assets.h"

#include "engine/Services.h"

namespace app {

void installAssetSearchPaths(const std::string& assetsDir) {
    engine::addResourceSearchPath(assetsDir);
    engine::addResourceSearchPath(assetsDir + "/pictures");
    engine::addResourceSearchPath(assetsDir + "/fonts");
    engine::addResourceSearchPath(assetsDir + "/sounds");
    // The screens ask for the display face by its commercial name; we ship a
    // free bold geometric face in its place (its licence is in fonts/).
    engine::addResourceAlias("Cubano-Regular.ttf", "LeagueSpartan-Bold.otf");
}

}  // namespace app
