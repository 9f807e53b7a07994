#pragma once
// Where the game's bundled files are found: the level data, pictures, font and
// sounds live in the folders of one assets directory and are asked for by
// their plain file names.

#include <string>

namespace app {

// Adds the assets directory and its pictures/, fonts/ and sounds/ folders to
// the resource lookup, and maps the font names the screens ask for to the
// font we ship.
void installAssetSearchPaths(const std::string& assetsDir);

}  // namespace app
