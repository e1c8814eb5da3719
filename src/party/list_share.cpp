// Players get a custom list sent to another phone: a link and its QR code, and on the other
// phone the pairs shown with a choice of the list to put them in.
#include "party/list_share.hpp"

#include "flow/main.hpp"
#include "party/pair_counts.hpp"
#include "party/table_events.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"
#include "save/word_lists.hpp"

#include <exception>

namespace wordmole {

namespace {

void show(platform::Element* element, bool on)
{
    if (element && element->active() != on)
        element->set_active(on);
}

void say(platform::Element* label, const std::string& text)
{
    if (!label)
        return;
    label->set_text(text);
    show(label, !text.empty());
}

}

void ListShare::start()
{
    for (const WordList& list : word_lists) {
        if (!list.custom() || m_keys.size() == m_targets.size())
            continue;
        const auto number = std::to_string(m_keys.size() + 1);
        m_buttons[m_keys.size()] = scene().find("Button_import" + number);
        m_targets[m_keys.size()] = ArmedButton(m_buttons[m_keys.size()], scene().find("Text_importArmed" + number));
        m_keys.emplace_back(list.key);
        m_captions.emplace_back(list.caption);
    }
    auto& bus = events();
    // Before the buttons decide a tap on one of them: the other lists stop asking, and the armed
    // line says what this one would replace.
    bus.subscribe<TapArriving>([this](const TapArriving& tap) {
        const int target = target_of(tap.button);
        if (target < 0)
            return;
        for (int other = 0; other < static_cast<int>(m_targets.size()); ++other) {
            if (other != target)
                m_targets[other].disarm();
        }
        m_tapped_pairs = stored_pairs(target);
        if (m_tapped_pairs == 0)
            return;
        if (platform::Element* line = scene().find("Text_importArmed" + std::to_string(target + 1)))
            line->set_text("再按一次，換掉" + m_captions[target] + "現有的 " + std::to_string(m_tapped_pairs) + " 對");
    });
    // A list that holds pairs asks for a second tap; an empty list takes them at once.
    for (ArmedButton& target : m_targets) {
        target.watch(bus, this, [](const platform::Component& owner) {
            return static_cast<const ListShare&>(owner).m_tapped_pairs > 0;
        });
    }
}

int ListShare::target_of(const platform::Element& button) const
{
    for (int target = 0; target < static_cast<int>(m_targets.size()); ++target) {
        if (m_targets[target].is(button))
            return target;
    }
    return -1;
}

int ListShare::stored_pairs(int target)
{
    try {
        const Data data = object().get_component<Main>().ReadData();
        const WordList* list = find_word_list(&WordList::key, m_keys.at(target));
        return list ? PairCounts::pairs(data.*list->member) : 0;
    } catch (const std::exception&) {
        // A save that cannot be read holds nothing to lose here; storing says why it fails.
        return 0;
    }
}

void ListShare::shareList()
{
    const auto& part = object().get_component<Temporality>().customPart;
    const WordList* list = find_word_list(&WordList::key, part.value_or(""));
    if (!list || !list->custom())
        throw platform::Failure("shareList: no custom list is open");
    const Data data = object().get_component<Main>().ReadData();
    const auto& words = data.*list->member;
    std::vector<party::SharedPair> pairs;
    for (std::size_t entry = 0; entry + 1 < words.size(); entry += 2) {
        if (!words[entry].empty() && !words[entry + 1].empty())
            pairs.push_back({words[entry], words[entry + 1]});
    }

    std::string line;
    m_link.clear();
    if (pairs.empty()) {
        line = "這組詞還沒有儲存成對的詞，沒有可分享的";
    } else {
        const std::string fragment = party::share_fragment(pairs);
        if (fragment.size() > party::share_fragment_limit)
            line = "這組詞太長，放不進一個連結";
        else
            m_link = m_address + fragment;
        if (m_link.size() > party::qr_link_limit)
            line = "連結太長，QR 碼放不下，請把連結傳過去";
    }
    say(scene().find("Text_shareTitle"), "分享" + std::string(list->caption));
    say(scene().find("Text_shareLink"), m_link);
    say(scene().find("Text_shareLine"), line);
    show(scene().find("Text_shareHint"), !m_link.empty());
    // The page draws the code into this panel while it shows.
    show(scene().find("Group_shareCode"), !m_link.empty() && m_link.size() <= party::qr_link_limit);
    show(scene().find("Object_share"), true);
}

void ListShare::closeShare()
{
    m_link.clear();
    show(scene().find("Object_share"), false);
}

void ListShare::open(std::string_view fragment)
{
    party::OpenedLink opened = party::open_fragment(fragment);
    if (opened.refusal == party::LinkRefusal::NotOurs)
        return;
    m_offered = std::move(opened.pairs);
    std::string line;
    switch (opened.refusal) {
    case party::LinkRefusal::Damaged:
        line = "這個分享連結不完整或被改過，沒有加入任何詞";
        break;
    case party::LinkRefusal::TooLong:
        line = "這個分享連結太長，沒有加入任何詞";
        break;
    case party::LinkRefusal::Newer:
        line = "這個分享連結來自較新的版本，請先更新遊戲；沒有加入任何詞";
        break;
    default:
        break;
    }
    std::string shown;
    for (const auto& pair : m_offered)
        shown += (shown.empty() ? "" : "\n") + pair.people + "／" + pair.spy;
    say(scene().find("Text_importTitle"),
        m_offered.empty() ? "無法讀取分享的詞" : "收到 " + std::to_string(m_offered.size()) + " 對分享的詞");
    say(scene().find("Text_importPairs"), shown);
    say(scene().find("Text_importLine"), line);
    show(scene().find("Text_importAsk"), !m_offered.empty());
    for (platform::Element* button : m_buttons)
        show(button, !m_offered.empty());
    show(scene().find("Object_import"), true);
}

void ListShare::importList(platform::Element& pressed)
{
    const int target = target_of(pressed);
    if (target < 0 || m_offered.empty())
        return;
    std::vector<StoredPair> rows;
    for (int row = 0; row < custom_list_pairs; ++row) {
        const bool offered = static_cast<std::size_t>(row) < m_offered.size();
        rows.push_back({2 * row, offered ? m_offered[row].people : "", offered ? m_offered[row].spy : ""});
    }
    // The editor's own save, every row at once: the list holds the shared pairs and nothing else.
    try {
        object().get_component<Main>().store_pairs(m_keys.at(target), rows);
    } catch (const std::exception&) {
        say(scene().find("Text_importLine"), "無法存檔，沒有加入任何詞");
        throw;
    }
    say(scene().find("Text_importLine"), "已把 " + std::to_string(m_offered.size()) + " 對詞放進" + m_captions[target]);
    m_offered.clear();
    show(scene().find("Text_importAsk"), false);
    for (platform::Element* button : m_buttons)
        show(button, false);
}

void ListShare::closeImport()
{
    m_offered.clear();
    show(scene().find("Object_import"), false);
}

void ListShare::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("shareList", [this](platform::Element&) { shareList(); });
    loop.bind("closeShare", [this](platform::Element&) { closeShare(); });
    loop.bind("importList", [this](platform::Element& pressed) { importList(pressed); });
    loop.bind("closeImport", [this](platform::Element&) { closeImport(); });
}
}
