// Players get, under the list chooser, the chosen list's theme and level and the pairs left before it starts
// over, or a custom list's pair count; read from the save whenever the set-up screen opens or the choice changes.
#include "party/list_line.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/pair_counts.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "save/word_lists.hpp"

#include <exception>

namespace wordmole {

void ListLine::start()
{
    if (platform::Element* lists = scene().find("Text_introductionLists"))
        lists->set_text(introduction());
    m_label = scene().find("Text_listLine");
    m_dropdown = object().get_component<TextControl>().Dropdown_puzzle.pointer();
    if (!m_label || !m_dropdown)
        return;
    auto& bus = events();
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen == Ready)
            show();
    });
    // A reset save starts every list over.
    bus.subscribe<StartReason>([this](const auto&) { show(); });
    show();
}

void ListLine::update()
{
    if (m_label && m_dropdown && m_dropdown->text() != m_caption)
        show();
}

void ListLine::show()
{
    m_caption = m_dropdown->text();
    const WordList* list = find_word_list(&WordList::caption, m_caption);
    // A caption no list answers to (only the driver can choose one) gets no line.
    if (!list) {
        m_label->set_text("");
        m_label->set_active(false);
        return;
    }
    std::optional<std::vector<std::string>> stored;
    try {
        stored = object().get_component<Main>().ReadData().*list->member;
    } catch (const std::exception&) {
        // Without a readable save the line names the list alone.
    }
    m_label->set_text(line(*list, stored));
    m_label->set_active(true);
}

std::string ListLine::line(const WordList& list, const std::optional<std::vector<std::string>>& stored)
{
    const std::string caption(list.caption);
    if (list.custom()) {
        if (!stored)
            return caption + "：自己出的題";
        const int pairs = PairCounts::pairs(*stored);
        // An empty custom list deals from the first built-in list instead.
        if (pairs == 0)
            return caption + "還沒有詞，開局會改用" + std::string(word_lists.front().caption) + "的詞";
        return caption + "：自己出的題，共 " + std::to_string(pairs) + " 對";
    }
    const std::string named = caption + "（" + std::string(list.theme) + "）";
    if (!stored)
        return named;
    // The stored copy never runs empty: the pair that empties it refills it at once.
    return named + "\n還有 " + std::to_string(stored->size() / 2) + " 對沒出過，出完會從頭再來";
}

std::string ListLine::introduction()
{
    std::string text = "【題庫】";
    for (const WordList& list : word_lists) {
        if (!list.custom())
            text += "\n" + std::string(list.caption) + "（" + std::string(list.theme) + "）";
    }
    return text + "\n自訂一到自訂四：你們自己出的題，在開始畫面的「自訂題庫」裡編輯。";
}
}
