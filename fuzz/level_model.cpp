// Fuzz target: the level model and the playability check built from a
// parsed property list, as the puzzle screen and --check-level-file use them.
// Every dictionary holding a "Name" is taken as a puzzle, wherever it sits.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Plist.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzleModel.h"

namespace {

void puzzleFrom(const engine::PlistValue& dict) {
    puzzle::PuzzleModel m;
    m.string_TO_Char(dict["Name"].asString());
    m.word_get_Plist(dict["Main_name"].asString());
    m.word_get_hide(dict["Hide_String"].asString());
    m.cell_count = m.grid_side * m.grid_side;
    (void)m.miniBoxCount();
    for (int k = 0; k <= m.cell_count + 1; ++k) (void)m.letterNumber(k);
    (void)puzzle::miniBoxRowCount(m.words, m.miniBoxCount());
    (void)puzzle::puzzleProblems(m.letter_text, dict["Main_name"].asString(), dict["Hide_String"].asString(),
                                 2000);
}

void walk(const engine::PlistValue& v, int depth) {
    if (depth > 64) return;
    if (v.isDict() && !v["Name"].isNull()) puzzleFrom(v);
    for (const auto& [key, child] : v.asDict()) walk(child, depth + 1);
    for (const auto& child : v.asArray()) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PlistResult r =
        engine::parsePlistText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (!r.root) return 0;
    walk(*r.root, 0);
    (void)puzzle::levelDataProblems(*r.root);
    return 0;
}
