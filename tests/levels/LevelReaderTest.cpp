// The property-list reader and the level data model: how other writers' files
// read, how bad files are reported, and the parsing of one puzzle.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Plist.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "puzzle/PuzzleModel.h"

namespace {

// Feeds small property lists to the reader and compares the values, or the error, that come back:
// a good parse gives a root, a failed one gives no root and a message, so tests assert the root
// before they dereference it. LevelDataTest takes the same kind of text through files in the
// writable directory, naming one with setLevelInfoPath before loadLevelInfo and then reading it
// through levelInfo and the lookup functions. The level state is global, so the fixture resets it
// before each test. The puzzle tests need no file: they hand plain strings to a model and check
// its fields.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body goes in unescaped and unchecked, so a case can pass broken markup, two values or none:
// plist("") gives an empty <plist> element. The header has to come first, since an XML declaration
// may stand only at the very start of a document.
std::string plist(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>";
}

// --- Reader ---------------------------------------------------------------------

TEST(PlistReader, ReadsEveryValueTypeWithAnyLayout) {
    // Compact, as some writers produce it, with entities and numeric references.
    const std::string text = plist(
        "<dict><key>s</key><string>Tom &amp; Jerry &lt;3 &#65;&#x42;</string>"
        "<key>i</key><integer> -42 </integer><key>r</key><real>2.5</real>"
        "<key>t</key><true/><key>f</key><false/>"
        "<key>a</key><array><string>x</string><integer>7</integer><dict/></array>"
        "<key>empty</key><string></string><key>selfClosed</key><string/>"
        "<key>spaces</key><string>  two  words </string>"
        "<key>d</key><data>SGVs\n  bG8=</data></dict>");
    const engine::PlistResult r = engine::parsePlistText(text, "compact.plist");
    ASSERT_TRUE(r.root) << r.error;
    const engine::PlistValue& v = *r.root;
    // "&#65;" is decimal 65, the letter A, and "&#x42;" is hexadecimal 42, the letter B; the named
    // entities become & and <.
    EXPECT_EQ(v["s"].asString(), "Tom & Jerry <3 AB");
    EXPECT_EQ(v["i"].asInt(), -42);
    EXPECT_DOUBLE_EQ(v["r"].asDouble(), 2.5);
    EXPECT_TRUE(v["t"].asBool());
    EXPECT_FALSE(v["f"].asBool());
    // Asserted rather than expected, because the next checks index elements 1 and 2.
    ASSERT_EQ(v["a"].asArray().size(), 3u);
    EXPECT_EQ(v["a"].asArray()[1].asInt(), 7);
    EXPECT_TRUE(v["a"].asArray()[2].isDict());
    EXPECT_EQ(v["empty"].asString(), "");
    EXPECT_TRUE(v["selfClosed"].isString());
    EXPECT_EQ(v["spaces"].asString(), "  two  words ");
    // The line break and spaces inside the base64 text are skipped: "SGVs" gives "Hel" and "bG8="
    // gives "lo".
    EXPECT_EQ(v["d"].asString(), "Hello");
    // Missing keys and mismatched types read as empty values.
    EXPECT_TRUE(v["nope"].isNull());
    // Lookups can be chained without a check at each step, because indexing a null value gives
    // another null value. The next check does the same with a text key on an array.
    EXPECT_EQ(v["nope"]["deeper"].asString(), "");
    EXPECT_EQ(v["a"]["x"].asInt(), 0);
    EXPECT_TRUE(v["s"].asDict().empty());
}

TEST(PlistReader, IndentedFileWithCommentsAndCrLf) {
    const std::string text =
        std::string(kHeader) +
        "<plist version=\"1.0\">\r\n<!-- made by hand -->\r\n<dict>\r\n\t<key>Number</key>\r\n"
        "\t<string>400</string>\r\n\t<key>Nested</key>\r\n\t<dict>\r\n\t\t<key>k</key>\r\n"
        "\t\t<string>v</string>\r\n\t</dict>\r\n</dict>\r\n</plist>\r\n";
    const engine::PlistResult r = engine::parsePlistText(text, "indented.plist");
    ASSERT_TRUE(r.root) << r.error;
    EXPECT_EQ((*r.root)["Number"].asInt(), 400);  // a number written as text, as the quests have it
    EXPECT_EQ((*r.root)["Nested"]["k"].asString(), "v");
}

TEST(PlistReader, ByteOrderMarkAndCdata) {
    // The three bytes EF BB BF are the UTF-8 byte order mark, which stands before the XML
    // declaration and must be skipped. Inside CDATA the < and & are plain text, so they need no
    // entities.
    const engine::PlistResult r = engine::parsePlistText(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><dict><key>a</key><string><![CDATA[x<y & z]]></string>"
        "</dict></plist>",
        "bom.plist");
    ASSERT_TRUE(r.root) << r.error;
    EXPECT_EQ((*r.root)["a"].asString(), "x<y & z");
}

TEST(PlistReader, BadInputGivesOneLineNamingFileAndFault) {
    // The fault is a fragment that has to occur somewhere in the message, so the rest of the
    // wording may change without breaking the test.
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // A well-formed file that the truncated cases cut short. Half of it ends inside the DOCTYPE,
    // before any element; all but the last 4 characters ends in "</pl", within the closing tag.
    const std::string good = plist("<dict><key>a</key><string>b</string></dict>");
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"not XML", "Levels = { Level_1 = 1 }", "not a property list"},
        {"other XML", std::string(kHeader) + "<html><body/></html>", "root element <html>"},
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"truncated in a tag", good.substr(0, good.size() - 4), "truncated"},
        {"key without value", plist("<dict><key>a</key></dict>"), "has no value"},
        {"value without key", plist("<dict><string>b</string></dict>"), "without a <key>"},
        {"unknown element", plist("<dict><key>a</key><bogus/></dict>"), "unknown element <bogus>"},
        {"bad integer", plist("<dict><key>a</key><integer>12x</integer></dict>"), "bad <integer>"},
        {"two roots", plist("<dict/><dict/>"), "more than one value"},
        {"empty plist", plist(""), "holds no value"},
        {"mismatched tags", plist("<dict><key>a</string></dict>"), "malformed XML at byte"},
        {"header only", std::string(kHeader), "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::PlistResult r = engine::parsePlistText(c.text, "LevelInfo.plist");
        EXPECT_FALSE(r.root);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(r.error.rfind("LevelInfo.plist: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// Numbers read as int never overflow: a huge real, integer or numeric text
// gives the end of the int range (a real's conversion was undefined).
TEST(PlistReader, NumbersBeyondTheIntRangeReadAsItsEnds) {
    // Each element is the whole content of a <plist>, which shows that the root may be a plain
    // value and not just a dictionary. 2147483648.5 lies just past INT_MAX, which is 2147483647;
    // -2.9 loses its fraction towards zero and gives -2; nan has no nearest int and gives 0. The
    // text of twenty nines is too large even for 64 bits. Text is read up to the first character
    // that is no digit, so "-42x" gives -42, whereas the same kind of tail in an <integer> is an
    // error.
    const struct {
        const char* element;
        int asInt;
    } cases[] = {
        {"<real>1e300</real>", INT_MAX},
        {"<real>-1e300</real>", INT_MIN},
        {"<real>2147483648.5</real>", INT_MAX},
        {"<real>-2.9</real>", -2},
        {"<real>nan</real>", 0},
        {"<integer>9999999999</integer>", INT_MAX},
        {"<integer>-9999999999</integer>", INT_MIN},
        {"<string>99999999999999999999</string>", INT_MAX},
        {"<string>-42x</string>", -42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const auto r = engine::parsePlistText(std::string("<plist>") + c.element + "</plist>", "n.plist");
        ASSERT_TRUE(r.root) << r.error;
        EXPECT_EQ(r.root->asInt(), c.asInt);
    }
}

TEST(PlistReader, MissingFileIsReported) {
    // The directory does not exist either, so the open fails whatever rights the test runs with.
    const engine::PlistResult r = engine::parsePlistFile("/nonexistent/dir/LevelInfo.plist");
    EXPECT_FALSE(r.root);
    EXPECT_NE(r.error.find("/nonexistent/dir/LevelInfo.plist: cannot open"), std::string::npos) << r.error;
}

TEST(PlistReader, DeepNestingIsRefusedNotOverflowed) {
    std::string body;
    // Every array that is opened is also closed, so the depth is the only ground for refusal. The
    // exact limit is not fixed here: any limit below 2000 levels passes.
    for (int i = 0; i < 2000; ++i) body += "<array>";
    for (int i = 0; i < 2000; ++i) body += "</array>";
    const engine::PlistResult r = engine::parsePlistText(plist(body), "deep.plist");
    EXPECT_FALSE(r.root);
    EXPECT_NE(r.error.find("nesting"), std::string::npos) << r.error;
}

// --- The level data file --------------------------------------------------------

class LevelDataTest : public testsupport::EngineFixture {
  protected:
    // The navigation variables outlive a test, so without the reset one test would start from the
    // values another left.
    void SetUp() override {
        EngineFixture::SetUp();
        game::resetGameState();
    }
    void TearDown() override { EngineFixture::TearDown(); }
    // The name is joined to writableDir() as it is, so that directory has to end in a separator.
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = writableDir() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(LevelDataTest, BundledFileIsFoundByNameAndSharedBetweenScreens) {
    std::string error;
    ASSERT_TRUE(game::loadLevelInfo(&error)) << error;
    const auto first = game::levelInfo();
    const auto second = game::levelInfo();
    EXPECT_EQ(first.get(), second.get());  // parsed once for the process
    // These lookups depend on the content of the bundled file: taking out one of the entries fails
    // the test with no change to the code. The last one asks for a puzzle number that is not there
    // and must get a null value.
    EXPECT_TRUE(game::levelPuzzle(*first, 1, 1, 1)["Name"].isString());
    EXPECT_FALSE(game::levelSizeText(*first, 1, 1).empty());
    EXPECT_FALSE(game::levelQuest(*first, 20)["String_5"].asString().empty());
    EXPECT_TRUE(game::levelDaily(*first, 118, 2, 14, 3)["Hader_Name"].isString());
    EXPECT_TRUE(game::levelPuzzle(*first, 1, 1, 21).isNull());
}

TEST_F(LevelDataTest, BadFilesStopWithOneLineAndLookupsStayEmpty) {
    struct Case {
        const char* name;
        std::string path;
        const char* fault;
    };
    // The smallest text accepted as level data: a dictionary with a Levels key, even an empty one.
    // Cutting 12 characters removes "</plist>" and "ict>", so the cut file ends in "</d".
    const std::string good = plist("<dict><key>Levels</key><dict/></dict>");
    const std::vector<Case> cases = {
        {"missing", writableDir() + "absent.plist", "cannot open"},
        {"not a plist", writeFile("text.plist", "hello world"), "not a property list"},
        {"truncated", writeFile("cut.plist", good.substr(0, good.size() - 12)), "truncated"},
        {"no Levels", writeFile("other.plist", plist("<dict><key>Quest</key><dict/></dict>")),
         "not level data"},
        {"root not a dict", writeFile("array.plist", plist("<array/>")), "not level data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each new path has to be read afresh; a result kept from the previous case would name the
        // wrong file in the error.
        game::setLevelInfoPath(c.path);
        std::string error;
        EXPECT_FALSE(game::loadLevelInfo(&error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A screen built anyway reads nothing and does not crash.
        ASSERT_TRUE(game::levelInfo());
        EXPECT_EQ(game::levelPuzzle(*game::levelInfo(), 1, 1, 1)["Name"].asString(), "");
    }
    // A good file loads after five failures, so a failure must not stick once the path changes.
    game::setLevelInfoPath(writeFile("good.plist", good));
    std::string error;
    EXPECT_TRUE(game::loadLevelInfo(&error)) << error;
}

TEST_F(LevelDataTest, ResetClearsNavigationGlobals) {
    // Values other than zero, so that the zeros below can come only from the reset.
    lavel_int = 3;
    sub_level_int = 8;
    Sub_level_sub_int = 20;
    game::resetGameState();
    EXPECT_EQ(lavel_int, 0);
    EXPECT_EQ(sub_level_int, 0);
    EXPECT_EQ(Sub_level_sub_int, 0);
    EXPECT_STREQ(Sub_name_head[0], "");
    // The spelling is compared letter by letter, so correcting it in the game's table means
    // changing it here too.
    EXPECT_STREQ(Sub_name_head[5], "Brillient");
    EXPECT_STREQ(Sub_name_head[8], "Genius");
}

TEST(DailyKey, FormsKeysWithoutSeparators) {
    // The numbers are joined without padding, so 118, 1, 1 gives "11811" and not "1180101". Keys
    // in the data file have to be written the same way to be found.
    EXPECT_EQ(game::dailyDayKey(118, 2, 14), "118214");
    EXPECT_EQ(game::dailyDayKey(118, 1, 1), "11811");
    EXPECT_EQ(game::dailyDayKey(118, 3, 31), "118331");
}

// --- The puzzle model --------------------------------------------------------------

TEST(PuzzleModel, GridSideFromNameLength) {
    struct Case {
        size_t length;
        int side;
    };
    // Squares of 1 to 8 set the side. 81 and 100 are squares as well, but of sides beyond 8, and
    // are treated like 15.
    const Case cases[] = {{4, 2},
                          {9, 3},
                          {16, 4},
                          {25, 5},
                          {36, 6},
                          {49, 7},
                          {64, 8},
                          {1, 1},
                          // Unsupported lengths leave N as it was (0 on a fresh model).
                          {15, 0},
                          {0, 0},
                          {81, 0},
                          {100, 0}};
    for (const Case& c : cases) {
        // A fresh model for each length, since an unsupported length keeps the side set before and
        // would show the previous case's answer.
        puzzle::PuzzleModel m;
        m.string_TO_Char(std::string(c.length, 'A'));
        EXPECT_EQ(m.grid_side, c.side) << c.length << " letters";
        EXPECT_EQ(m.letter_text.size(), c.length);
    }
    puzzle::PuzzleModel m;
    m.string_TO_Char(std::string(64, 'B'));
    m.string_TO_Char(std::string(70, 'C'));  // not a square: N stays 8
    EXPECT_EQ(m.grid_side, 8);
    // Index 67 is the last of the 68 kept, so the 70 letters lose their final two, although the
    // side did not change.
    EXPECT_EQ(m.letters[67], 'C');  // only 68 characters are kept
}

TEST(PuzzleModel, LetterNumbersIgnoreCase) {
    puzzle::PuzzleModel m;
    m.string_TO_Char("AbZz");
    // Positions count from 1, so 1 is the "A" and 4 the last "z"; position 0 is no letter and
    // gives 0, as does a character outside the alphabet.
    EXPECT_EQ(m.letterNumber(1), 1);
    EXPECT_EQ(m.letterNumber(2), 2);
    EXPECT_EQ(m.letterNumber(3), 26);
    EXPECT_EQ(m.letterNumber(4), 26);
    EXPECT_EQ(m.letterNumber(0), 0);
    EXPECT_EQ(puzzle::letterNumberOf('1'), 0);
}

TEST(PuzzleModel, WordsAndHiddenWords) {
    struct Case {
        const char* main;
        const char* hide;
        std::vector<std::string> words;
        std::vector<std::string> hidden;
    };
    // Main words are split at "*", hidden words at ",". A hidden word that is also a main word is
    // dropped whatever its case, so "dog" goes because of "DOG". Empty pieces vanish: "ROW,,DOW,"
    // gives two words. Words that stay keep their own case.
    const std::vector<Case> cases = {
        {"CAT*DOG*BIRD", "ACT,DOG,GOD", {"CAT", "DOG", "BIRD"}, {"ACT", "GOD"}},
        {"CAT*DOG*BIRD", "ACT,dog", {"CAT", "DOG", "BIRD"}, {"ACT"}},
        {"CAT*DOG*BIRD", "cat", {"CAT", "DOG", "BIRD"}, {}},
        {"WORD", "", {"WORD"}, {}},
        {"WORD", "ROW,,DOW,", {"WORD"}, {"ROW", "DOW"}},
        {"Word", "drow", {"Word"}, {"drow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.main) + " / " + c.hide);
        puzzle::PuzzleModel m;
        // The main words go in first, because the hidden ones are compared with them.
        m.word_get_Plist(c.main);
        m.word_get_hide(c.hide);
        EXPECT_EQ(m.words, c.words);
        EXPECT_EQ(m.main_word_count, static_cast<int>(c.words.size()));
        EXPECT_EQ(m.hidden_words, c.hidden);
        EXPECT_EQ(m.hide_word_count, static_cast<int>(c.hidden.size()));
        for (size_t j = 0; j < c.words.size(); ++j) EXPECT_EQ(std::string(m.word_slots[j]), c.words[j]);
    }
}

TEST(PuzzleModel, LimitsOfTheSlotsAndTheWordsList) {
    puzzle::PuzzleModel m;
    std::string main;
    // Builds "W0*W1*...*W11", twelve words for ten slots; the last two are dropped, which leaves
    // W9 at the end.
    for (int i = 0; i < 12; ++i) main += (i ? "*W" : "W") + std::to_string(i);
    m.word_get_Plist(main);
    EXPECT_EQ(m.main_word_count, 10);  // ten word slots
    EXPECT_EQ(m.words.back(), "W9");

    puzzle::PuzzleModel longWord;
    longWord.word_get_Plist(std::string(80, 'Q'));
    EXPECT_EQ(longWord.words[0].size(), 80u);
    // The list keeps the whole word, while its slot holds just the first 67 characters, so the two
    // can differ for long words.
    EXPECT_EQ(std::string(longWord.word_slots[0]).size(), 67u);

    std::string hide;
    for (int i = 0; i < 250; ++i) hide += (i ? ",H" : "H") + std::to_string(i);
    // This model already holds ten main words, which leaves 200 - 10 = 190 places: H0 to H189 are
    // kept out of 250.
    m.word_get_hide(hide);
    EXPECT_EQ(m.hide_word_count, 190);  // W + H stays within the 200 entries of the words list
    EXPECT_EQ(m.hidden_words.back(), "H189");
}

TEST(PuzzleModel, MiniBoxCountAndRows) {
    // Indexed by the grid side, 0 to 9; sides 0, 1 and 9 have no boxes.
    const int expected[] = {0, 0, 4, 9, 10, 10, 14, 14, 16, 0};
    for (int n = 0; n <= 9; ++n) {
        puzzle::PuzzleModel m;
        m.grid_side = n;
        EXPECT_EQ(m.miniBoxCount(), expected[n]) << "N = " << n;
    }
    // Two neighbours share a row when their lengths add up to at most 10: CAT and BIRD make 7,
    // HORSE and FISH 9, so two rows. ANIMAL and HORSE make 11 and take a row each.
    EXPECT_EQ(puzzle::miniBoxRowCount({"CAT", "BIRD", "HORSE", "FISH"}, 10), 2);
    EXPECT_EQ(puzzle::miniBoxRowCount({"ANIMAL", "HORSE"}, 10), 2);
    EXPECT_EQ(puzzle::miniBoxRowCount({"ANIMAL"}, 10), 1);
    EXPECT_EQ(puzzle::miniBoxRowCount({}, 10), 0);
    // Greedy in order: a word only pairs with the one after it.
    EXPECT_EQ(puzzle::miniBoxRowCount({"AAAAAAAA", "BB", "CCCCCCCC", "DD"}, 10), 2);
    // BB and the nine letters make 11, so BB stands alone; nine and eight make 17, so the second
    // word does too; CCCCCCCC and DD make exactly 10 and share the third row.
    EXPECT_EQ(puzzle::miniBoxRowCount({"BB", "AAAAAAAAA", "CCCCCCCC", "DD"}, 10), 3);
}

}  // namespace
