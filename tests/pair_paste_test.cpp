// A list pasted into the editor at once: each line read as a pair or named as a bad line, the pairs
// put into the empty rows for 儲存, and the stored list copied out as the same text.
#include "support/test_game.hpp"

#include "flow/main.hpp"
#include "game/game.hpp"
#include "party/pair_lines.hpp"
#include "party/pair_paste.hpp"
#include "platform/element.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {
namespace {

using testing::TestGame;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(PairPaste, ReadsEachSeparatorAndNamesTheLinesThatHoldNoPair)
{
    struct Case {
        const char* name;
        std::string text;
        Pairs pairs;
        std::vector<int> bad;
    };
    // Bad line numbers count from 1. Spaces part two words only where the line has no stronger
    // separator: "冰 淇淋\t雪糕" splits at the tab alone. The NUL case passes its length, 3 + 1 + 1 + 3
    // = 8 bytes, because a string built from the bare literal would end at the NUL and lose 狗.
    const Case cases[] = {
        {"tab", "貓\t狗", {{"貓", "狗"}}, {}},
        {"half-width comma", "貓,狗", {{"貓", "狗"}}, {}},
        {"full-width comma", "貓，狗", {{"貓", "狗"}}, {}},
        {"slash", "貓/狗", {{"貓", "狗"}}, {}},
        {"a run of spaces", "貓   狗", {{"貓", "狗"}}, {}},
        {"full-width space", "貓\u3000狗", {{"貓", "狗"}}, {}},
        {"spaces around a comma", "  貓 , 狗  ", {{"貓", "狗"}}, {}},
        {"a spreadsheet row", "貓\t狗\t\r", {{"貓", "狗"}}, {}},
        {"a tab keeps the spaces of a word", "冰 淇淋\t雪糕", {{"冰 淇淋", "雪糕"}}, {}},
        {"a comma keeps the spaces of a word", "冰 淇淋，雪 糕", {{"冰 淇淋", "雪 糕"}}, {}},
        {"blank lines are skipped, not counted bad", "貓,狗\n\n  \n茶,咖啡\n", {{"貓", "狗"}, {"茶", "咖啡"}}, {}},
        {"one word", "貓,狗\n只有一個\n茶,咖啡", {{"貓", "狗"}, {"茶", "咖啡"}}, {2}},
        {"three words", "甲,乙,丙", {}, {1}},
        {"an empty word", "甲,,乙\n甲,\n，乙", {}, {1, 2, 3}},
        {"not UTF-8", "貓,\xff狗\n茶,咖啡", {{"茶", "咖啡"}}, {1}},
        {"a NUL", std::string("貓,\0狗", 8), {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PairLines read = read_pair_lines(c.text);
        EXPECT_EQ(read.pairs, c.pairs);
        EXPECT_EQ(read.bad_lines, c.bad);
        EXPECT_FALSE(read.cut);
    }
}

TEST(PairPaste, ReadsOnlyWholeLinesWithinItsBounds)
{
    std::string many;
    // Five lines more than the bound, so the reader has to stop early and say so through cut. The
    // preview expected below spells the bound out as 200, so changing paste_max_lines means
    // changing that text too.
    for (int line = 0; line < paste_max_lines + 5; ++line)
        many += "甲,乙\n";
    const PairLines by_lines = read_pair_lines(many);
    EXPECT_TRUE(by_lines.cut);
    EXPECT_EQ(by_lines.pairs.size(), static_cast<std::size_t>(paste_max_lines));
    EXPECT_EQ(pair_lines_preview(by_lines), "讀到 200 對；只讀了前 200 行");

    // One long line past the byte bound is left out whole, not read cut in half.
    const std::string long_line = "貓,狗\n" + std::string(paste_max_bytes, 'x') + ",y";
    const PairLines by_bytes = read_pair_lines(long_line);
    EXPECT_TRUE(by_bytes.cut);
    EXPECT_EQ(by_bytes.pairs, (Pairs{{"貓", "狗"}}));
    // A line dropped for size is reported by cut alone; it does not also appear as a bad line.
    EXPECT_TRUE(by_bytes.bad_lines.empty());
}

// The words themselves hold a space, a comma and a slash, so this passes only if the copied text
// parts them with something that outranks all three, the tab. Joined by a comma, "a,b" and "c/d"
// would read as three words, which is a bad line.
TEST(PairPaste, CopiedTextReadsBackAsTheSamePairs)
{
    const Pairs pairs = {{"冰 淇淋", "雪糕"}, {"a,b", "c/d"}, {"[紅]茶", "綠茶"}};
    EXPECT_EQ(read_pair_lines(pair_lines_text(pairs)).pairs, pairs);
}

// The editor open on list 1 with pairs stored at rows 1 and 3, so the paste must go around them.
std::unique_ptr<TestGame> editor_with_two_pairs()
{
    auto t = TestGame::fresh();
    t->settle();
    t->game().main().SaveData("custom1", 0, "貓", "狗");
    // The second argument counts words, not rows: word 4 is the first word of the third row, index
    // 2 in row().
    t->game().main().SaveData("custom1", 4, "茶", "咖啡");
    t->game().call("goToCustoming", &t->element("Button_custom1"));
    t->settle();
    // The log is read and dropped here so that a later check for an empty log covers only what the
    // test does after this setup.
    t->log();
    return t;
}

// Rows count from 0, and children 0 and 1 of a row are its two words.
platform::Element& row(TestGame& t, int r)
{
    return t.editor_row(r);
}

TEST(PairPaste, FillsTheEmptyRowsWhichSaveStoresAsTypedPairs)
{
    auto t = editor_with_two_pairs();
    // 45 lines, 3 of them with no pair: 42 pairs for the 43 empty rows.
    std::string text;
    for (int line = 1; line <= 45; ++line)
        text += line == 7 || line == 20 || line == 44
            ? "壞行\n"
            : "平" + std::to_string(line) + "，臥" + std::to_string(line) + "\n";
    t->type("InputField_paste", text);
    t->frames(1);
    EXPECT_EQ(t->element("Text_pastePreview").text(), "讀到 42 對；第 7、20、44 行讀不出兩個詞");
    EXPECT_TRUE(t->element("Text_pastePreview").visible());
    EXPECT_EQ(t->log(), std::vector<std::string>{}) << "the paste itself stores nothing";

    ASSERT_TRUE(t->press("Button_pastePairs"));
    EXPECT_EQ(t->element("Text_pastePreview").text(), "已放進 42 列，按「儲存」才會存起來");
    EXPECT_EQ(t->element("InputField_paste").text(), "");
    EXPECT_EQ(row(*t, 0).child(0).text(), "貓");
    EXPECT_EQ(row(*t, 1).child(0).text(), "平1");
    EXPECT_EQ(row(*t, 2).child(1).text(), "咖啡");
    EXPECT_EQ(row(*t, 3).child(1).text(), "臥2");
    EXPECT_EQ(row(*t, 43).child(0).text(), "平45");
    EXPECT_EQ(row(*t, 44).child(0).text(), "");

    // One row left: the rest of a second paste is told, not lost in silence.
    t->type("InputField_paste", "甲,乙\n丙,丁\n戊,己");
    ASSERT_TRUE(t->press("Button_pastePairs"));
    EXPECT_EQ(t->element("Text_pastePreview").text(),
              "已放進 1 列，按「儲存」才會存起來；還有 2 對放不下，每組最多 45 對");
    EXPECT_EQ(row(*t, 44).child(1).text(), "乙");

    ASSERT_TRUE(t->press("Button_save"));
    EXPECT_EQ(t->element("Text_saveReport").text(), "已儲存，共 45 對");
    EXPECT_FALSE(t->element("Text_pastePreview").visible()) << "still asks for 儲存 once stored";
    const auto stored = nlohmann::json::parse(t->save_file())["puzzle_custom_1"];
    // The list is stored flat, row r at 2r and 2r + 1, so 45 rows make 90 strings and row 44 ends
    // at 89. The size check must stop the test first, since indexing a const JSON array past its
    // end is undefined.
    ASSERT_EQ(stored.size(), 90u);
    EXPECT_EQ(stored[2], "平1");
    EXPECT_EQ(stored[4], "茶");
    EXPECT_EQ(stored[89], "乙");
}

TEST(PairPaste, APasteWithoutAPairFillsNothingAndSaysHowToWriteOne)
{
    auto t = editor_with_two_pairs();
    t->type("InputField_paste", "只有一個詞\n另一個");
    ASSERT_TRUE(t->press("Button_pastePairs"));
    EXPECT_EQ(t->element("Text_pastePreview").text(), "沒有讀到詞對：每行一對，兩個詞用逗號、斜線、Tab 或空格隔開");
    EXPECT_EQ(t->element("InputField_paste").text(), "只有一個詞\n另一個") << "the text stays to be mended";
    // Row 1 is the first empty row, where a pair would have gone.
    EXPECT_EQ(row(*t, 1).child(0).text(), "");
}

TEST(PairPaste, CopyGivesTheStoredListNotTheUnsavedRows)
{
    auto t = editor_with_two_pairs();
    // These words are set on the row without pressing 儲存. If copying read the rows, they would
    // show up as a line between the two stored pairs.
    row(*t, 1).child(0).set_text("沒存");
    row(*t, 1).child(1).set_text("的列");
    ASSERT_TRUE(t->press("Button_copyPairs"));
    const std::string text = "貓\t狗\n茶\t咖啡\n";
    EXPECT_EQ(t->element("InputField_paste").text(), text);
    EXPECT_EQ(t->element("Text_pastePreview").text(), "已複製這組詞的 2 對，也在上面的框裡");
    // The box now holds readable text, so a frame could replace the copy report with the usual
    // count of pairs read; the report has to outlast it.
    t->frames(1);
    EXPECT_EQ(t->element("Text_pastePreview").text(), "已複製這組詞的 2 對，也在上面的框裡");
    auto& part = t->element("CenterControl").get_component<PairPaste>();
    EXPECT_EQ(part.take_copy(), text);
    EXPECT_EQ(part.take_copy(), "") << "the page copies once per tap";

    // Another list opened: the last list's text goes.
    ASSERT_TRUE(t->press("Button_toCustom"));
    t->settle();
    t->game().call("goToCustoming", &t->element("Button_custom2"));
    t->settle();
    EXPECT_EQ(t->element("InputField_paste").text(), "");
    EXPECT_FALSE(t->element("Text_pastePreview").visible());
}

}
}
