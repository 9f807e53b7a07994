#pragma once
// Level data files written by the tests themselves.

#include <string>

namespace scripted {

// `packages` packages of eight sub-packages of 20 puzzles, each the same
// 2 x 2 board "OTSM" with the one word MOST. At --screen 640x1136 its tiles
// are O (189, 730), T (451, 730), S (189, 470), M (451, 470).
inline std::string oneBoardLevels(int packages) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict><key>Levels</key><dict>\n";
    for (int L = 1; L <= packages; ++L) {
        out += "<key>Level_" + std::to_string(L) + "</key><dict>\n";
        for (int S = 1; S <= 8; ++S) {
            out += "<key>Sub_level_" + std::to_string(S) + "</key><dict>\n";
            for (int P = 1; P <= 20; ++P)
                out += "<key>sub_level_Sub_" + std::to_string(P) +
                       "</key><dict><key>Name</key><string>OTSM</string><key>Main_name</key><string>MOST</"
                       "string>"
                       "<key>Hide_String</key><string></string></dict>\n";
            out += "</dict>\n";
        }
        out += "</dict>\n";
    }
    return out + "</dict></dict></plist>\n";
}

}  // namespace scripted
