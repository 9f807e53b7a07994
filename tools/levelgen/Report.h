#pragma once
// docs/content.md: what the generator measured on the level file it wrote.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/PuzzleMaker.h"

namespace levelgen {

struct DailyReport {
    std::string key;  // "118MD"
    int L = 0;        // the daily puzzle number
    std::string theme;
    const Puzzle* puzzle = nullptr;
};

// packages[L-1][S-1][P-1]; the names are those of the package and sub-package screens.
std::string contentReport(const Lexicon& lexicon, uint64_t seed,
                          const std::vector<std::vector<std::vector<Puzzle>>>& packages,
                          const std::vector<DailyReport>& dailies, const char* const* packageNames,
                          const char* const* subNames);

}  // namespace levelgen
