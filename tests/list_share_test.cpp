// A custom list sent by link: what the link carries, what a damaged one changes (nothing), and the
// second phone putting the pairs into a list of its choice.
#include "support/test_game.hpp"

#include "flow/main.hpp"
#include "party/list_share.hpp"
#include "party/share_link.hpp"
#include "platform/element.hpp"
#include "save/data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordmole {
namespace {

using party::LinkRefusal;
using party::SharedPair;
using testing::TestGame;

// Pair k is the word, k and one of two endings, so pair 0 of 詞 is 詞0甲 and 詞0乙 and no two pairs are
// alike. A longer word lengthens the link without changing the count of pairs.
std::vector<SharedPair> numbered_pairs(int count, const std::string& word = "詞")
{
    std::vector<SharedPair> pairs;
    for (int k = 0; k < count; ++k)
        pairs.push_back({word + std::to_string(k) + "甲", word + std::to_string(k) + "乙"});
    return pairs;
}

TEST(ShareLink, CarriesThePairsAsTheyAre)
{
    // The first three cases lengthen the words one byte at a time: 2, 3, then 4 bytes. The last
    // fills all 45 rows a custom list has.
    const std::vector<std::vector<SharedPair>> cases = {
        {{"a", "b"}},
        {{"ab", "c"}},
        {{"ab", "cd"}},
        {{"蘋果", "香蕉"}, {"貓", "狗"}},
        {{"<color=#ff0000>紅</color>", "藍 天"}, {"😀", "é"}},
        numbered_pairs(45),
    };
    for (const auto& pairs : cases) {
        SCOPED_TRACE(pairs.front().people + " and " + std::to_string(pairs.size() - 1) + " more");
        const std::string fragment = party::share_fragment(pairs);
        // Beside the leading # the link may hold nothing a browser or a chat would escape or cut,
        // hence letters, digits and four plain signs, even when the words are Chinese, colour tags
        // or emoji.
        EXPECT_EQ(fragment.find_first_not_of("#=.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << fragment;
        const auto opened = party::open_fragment(fragment);
        EXPECT_EQ(opened.refusal, LinkRefusal::None);
        EXPECT_EQ(opened.pairs, pairs);
    }
}

TEST(ShareLink, RefusesWhatItDidNotWriteWhole)
{
    const std::string good = party::share_fragment({{"蘋果", "香蕉"}, {"貓", "狗"}});
    std::string changed = good;
    // Index 10 is the third character after the eight of "#list=1.", so the change falls in the
    // pairs themselves. Choosing between A and B makes sure that the character really differs.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    struct Case {
        std::string fragment;
        LinkRefusal refusal;
    };
    // A link is "#list=1.", the pairs, a dot and eight characters of checksum. So size - 17 takes
    // off 8 in front and 9 behind, leaving just the pairs, and the "!" case puts one foreign
    // character after them with the old checksum kept. 46 pairs are one more than a list has rows.
    // The last case is longer than the limit by the whole good link, and its length is reported
    // rather than its damage.
    const Case cases[] = {
        {"", LinkRefusal::NotOurs},
        {"#top", LinkRefusal::NotOurs},
        {good.substr(0, good.size() - 1), LinkRefusal::Damaged},
        {good.substr(0, 20) + good.substr(24), LinkRefusal::Damaged},
        {changed, LinkRefusal::Damaged},
        {"#list=1." + good.substr(8, good.size() - 17) + "!." + good.substr(good.size() - 8), LinkRefusal::Damaged},
        {"#list=1.", LinkRefusal::Damaged},
        {"#list=x." + good.substr(8), LinkRefusal::Damaged},
        {"#list=2." + good.substr(8), LinkRefusal::Newer},
        // Well written and checksummed, but no list the editor could have stored.
        {party::share_fragment({{"", ""}}), LinkRefusal::Damaged},
        {party::share_fragment({{"a\nb", "c"}}), LinkRefusal::Damaged},
        {party::share_fragment({{"\xff", "c"}}), LinkRefusal::Damaged},
        {party::share_fragment({{"a\x01", "c"}}), LinkRefusal::Damaged},
        {party::share_fragment(numbered_pairs(46)), LinkRefusal::Damaged},
        {good + std::string(party::share_fragment_limit, 'A'), LinkRefusal::TooLong},
    };
    for (const auto& c : cases) {
        // The trace is cut to 60 characters because the too long case would otherwise print more
        // than the whole limit.
        SCOPED_TRACE(c.fragment.substr(0, 60));
        const auto opened = party::open_fragment(c.fragment);
        EXPECT_EQ(opened.refusal, c.refusal);
        // A refusal hands over no pairs at all, not even those that could still be read.
        EXPECT_TRUE(opened.pairs.empty());
    }
}

std::string json_list(const std::vector<std::string>& entries)
{
    // Entries go in unescaped, so a word with a quote, a backslash or a control character would
    // break the save file.
    std::string text = "[";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ",\"" : "\"") + entries[i] + "\"";
    return text + "]";
}

// Custom list 2 holds `custom2` from row 0 and list 3 one pair in its last row; lists 1 and 4 are empty.
std::string save_file(const std::vector<std::string>& custom2)
{
    // A list is 90 strings lying flat, two to a row: row r has its civilian word at 2r and its spy
    // word at 2r + 1. Index 88 is therefore the start of the last row, and custom2 may hold at
    // most 90 entries.
    std::vector<std::string> lists[4];
    for (auto& list : lists)
        list.assign(90, "");
    for (std::size_t entry = 0; entry < custom2.size(); ++entry)
        lists[1][entry] = custom2[entry];
    lists[2][88] = "舊甲";
    lists[2][89] = "舊乙";
    std::string text = R"({"version":18,"language":"Chinese",)"
                       R"("puzzle_default_1":["蓮花","菊花"],"puzzle_default_2":["吉他","烏克麗麗"],)"
                       R"("puzzle_default_3":["蛞蝓","蝸牛"],"puzzle_default_4":["圖書館","博物館"])";
    for (int k = 0; k < 4; ++k)
        text += ",\"puzzle_custom_" + std::to_string(k + 1) + "\":" + json_list(lists[k]);
    return text + "}\n";
}

// The share sheet of custom list 2, opened from its editor as a player reaches it.
void share_list_two(TestGame& game)
{
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at what it looks
    // up next.
    game.settle();
    ASSERT_TRUE(game.press("Button_option"));
    game.settle();
    ASSERT_TRUE(game.press("Button_custom2"));
    game.settle();
    ASSERT_TRUE(game.press("Button_share"));
}

TEST(ListShare, TheSecondPhoneTakesTheListIntoAnEmptyListAtOnceAndOverAFullOneAtASecondTap)
{
    // A half-filled row is not a pair: it stays behind.
    auto first = TestGame::with_save_file(save_file({"蘋果", "香蕉", "", "", "半", "", "貓", "狗"}));
    share_list_two(*first);
    // The second phone gets nothing but this text, so what it imports has passed through the link
    // alone.
    const std::string link = first->element("Text_shareLink").text();
    ASSERT_TRUE(first->element("Group_shareCode").active());

    auto second = TestGame::with_save_file(save_file({}));
    second->settle();
    second->game().part<ListShare>().open(link);
    EXPECT_EQ(second->element("Text_importPairs").text(), "蘋果／香蕉\n貓／狗");
    second->log();

    std::vector<std::string> expected(90, "");
    // The pairs are packed from row 0: 貓 and 狗 stood at 6 and 7 on the first phone and land at 2
    // and 3, with no gap for the empty and the half-filled row.
    expected[0] = "蘋果", expected[1] = "香蕉", expected[2] = "貓", expected[3] = "狗";
    EXPECT_EQ(second->tap("Button_import1", 1000), TapOutcome::Ran);
    EXPECT_EQ(second->game().main().ReadData().puzzle_custom_1, expected);
    EXPECT_EQ(second->element("Text_importLine").text(), "已把 2 對詞放進自訂一");
    EXPECT_FALSE(second->element("Button_import3").active()) << "taken once";

    // List 3 holds a pair: the first tap asks, the second replaces the whole list.
    second->game().part<ListShare>().open(link);
    // Importing closed the link to further lists, so it is opened again before this. The save is
    // read now to show that arming writes nothing.
    const std::string before = second->save_file();
    EXPECT_EQ(second->tap("Button_import3", 5000), TapOutcome::Armed);
    EXPECT_EQ(second->element("Text_importArmed3").text(), "再按一次，換掉自訂三現有的 1 對");
    EXPECT_TRUE(second->element("Text_importArmed3").active());
    EXPECT_EQ(second->save_file(), before);
    // 800 ms after the first tap is late enough to count as a second tap and early enough to find
    // the button still armed.
    EXPECT_EQ(second->tap("Button_import3", 5800), TapOutcome::Ran);
    // Equal to the whole list expected, so the old pair in the last row is gone and not merged.
    EXPECT_EQ(second->game().main().ReadData().puzzle_custom_3, expected);
}

TEST(ListShare, ADamagedLinkIsRefusedWithALineAndChangesNothing)
{
    auto game = TestGame::with_save_file(save_file({"蘋果", "香蕉"}));
    game->settle();
    const std::string before = game->save_file();
    // The link has its version, its pairs and eight characters at the end, so only checking them
    // against each other can turn it down.
    game->game().part<ListShare>().open("#list=1.6JiL5p6cCemmmeiViQ.00000000");
    EXPECT_TRUE(game->element("Object_import").active());
    EXPECT_EQ(game->element("Text_importLine").text(), "這個分享連結不完整或被改過，沒有加入任何詞");
    // Lists 1 and 4 are empty and would take a good link at once; here they refuse too.
    for (const char* button : {"Button_import1", "Button_import2", "Button_import3", "Button_import4"})
        EXPECT_FALSE(game->press(button)) << button;
    EXPECT_EQ(game->save_file(), before);
}

TEST(ListShare, ALinkOneCodeCannotHoldIsOfferedWithoutTheCode)
{
    struct Case {
        std::vector<std::string> words;
        const char* line;
        bool link;
    };
    // Flattens 45 pairs into the 90 entries save_file wants, civilian word before spy word.
    const auto full_list = [](const std::string& word) {
        std::vector<std::string> words;
        for (const auto& pair : numbered_pairs(45, word))
            words.insert(words.end(), {pair.people, pair.spy});
        return words;
    };
    // Three sizes, three outcomes. With the seven-character word the 90 entries come to 2320 bytes
    // of UTF-8, which fit a link but no QR code; with the twelve-character one they come to 3670,
    // too many for the link as well.
    const Case cases[] = {
        {{}, "這組詞還沒有儲存成對的詞，沒有可分享的", false},
        {full_list("很長很長很長很"), "連結太長，QR 碼放不下，請把連結傳過去", true},
        {full_list("很長很長很長很長很長很長"), "這組詞太長，放不進一個連結", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto game = TestGame::with_save_file(save_file(c.words));
        share_list_two(*game);
        EXPECT_EQ(game->element("Text_shareLine").text(), c.line);
        EXPECT_FALSE(game->element("Group_shareCode").active());
        // The link's text must be empty when there is no link to send, so that nobody copies a
        // part of one.
        EXPECT_EQ(!game->element("Text_shareLink").text().empty(), c.link);
    }
}

}
}
