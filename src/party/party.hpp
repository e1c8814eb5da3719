// Party: what a group at one table needs beside the game's own rules. It watches
// the game's commands and screens and only ever switches and fills its own elements,
// except when it takes a vote back.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/frame_loop.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordmole {

class Main;
class TextControl;
class Temporality;

// What a tap on the page came to (the page sees the numbers).
enum class TapOutcome {
    Ran = 0,         // the button's command ran
    Hidden = 1,      // the button is not on screen; nothing ran
    Ignored = 2,     // taken for the tail of a double tap; nothing ran
    Armed = 3,       // 看答案 is armed, the answer is not shown yet
    Asked = 4,       // 返回 from the editor asks first about unsaved edits
    NotAButton = 5,  // the element is not a button; nothing ran
};

class Party final : public platform::Component {
public:
    // Everything one counted vote can change, as it was just before the vote.
    struct VoteSnapshot {
        std::vector<int> order;
        int survival_people = 0;
        int survival_spy = 0;
        int survival_whiteboard = 0;
        int survival_total = 0;
        bool stopGame = false;
        std::string survival_line;
        std::string identity_line;
        bool identity_on = false;
        std::string heading;
        bool entry_on = false;
        bool confirm_on = false;
    };

    // Hooks into the frame loop: watches every command and binds "undoVote".
    void connect(platform::FrameLoop& loop);

    void start() override;   // finds its own elements; a scene without them turns the features off
    void update() override;  // follows screen changes and shows or hides its elements

    // A player's tap at `ms` milliseconds of a steady clock, through the
    // double-tap guard, the armed answer and the editor's question.
    TapOutcome tap(platform::Element& button, std::int64_t ms);
    // The page's clock: an armed answer goes back to 看答案 once its time is over.
    void clock(std::int64_t ms);

    // Takes back the latest counted vote of the round, if any.
    void undoVote();

    std::size_t votes_to_take_back() const { return m_votes.size(); }
    std::optional<int> first_speaker() const { return m_first_speaker; }
    bool answer_armed() const { return m_armed_at.has_value(); }

private:
    struct Labels;
    void heard(std::string_view command, platform::Element& pressed, platform::CommandStage stage);
    void heard_after(std::string_view command, bool finished);
    void refresh();
    void entered(const std::string& screen);
    VoteSnapshot snapshot() const;
    void restore(const VoteSnapshot& before);
    void draw_first_speaker();
    void arm(std::int64_t ms);
    void disarm();
    void show_reason(platform::Element* label, std::optional<std::string> reason,
                     std::vector<platform::Element*> fields);
    void follow_reasons();
    platform::Element* rows_container() const;
    std::vector<std::pair<std::string, std::string>> editor_rows() const;
    void mark_half_rows(bool after_save);
    void count_custom_pairs();
    bool ready() const;

    Main* m_main = nullptr;
    TextControl* m_ui = nullptr;
    Temporality* m_round = nullptr;
    platform::FrameLoop* m_loop = nullptr;

    // Its own elements, found by name; nullptr where the scene lacks one.
    platform::Element* m_undo = nullptr;
    platform::Element* m_speaker = nullptr;
    platform::Element* m_seats = nullptr;
    platform::Element* m_vote_reason = nullptr;
    platform::Element* m_start_reason = nullptr;
    platform::Element* m_round_notice = nullptr;
    platform::Element* m_save_report = nullptr;
    platform::Element* m_answer_armed = nullptr;
    platform::Element* m_custom_counts[4] = {};

    std::string m_screen;                       // the state word seen in the last frame
    std::vector<VoteSnapshot> m_votes;          // counted votes of this round, latest last
    std::optional<VoteSnapshot> m_before_vote;  // taken before every confirm
    std::vector<int> m_dealt;                   // the deal of the round, kept past the votes
    std::optional<int> m_first_speaker;
    std::optional<std::int64_t> m_hidden_at;    // when a tap last hid a word
    std::optional<std::int64_t> m_armed_at;     // when 看答案 was armed
    std::optional<std::string> m_empty_custom;  // caption of an empty custom list a round fell back from

    // A shown reason stays until one of these fields changes.
    platform::Element* m_reason_label = nullptr;
    std::vector<std::pair<platform::Element*, std::string>> m_reason_fields;

    std::string m_vote_entry;                                       // the vote field as confirm found it
    std::vector<std::pair<std::string, std::string>> m_saved_rows;  // the editor as opened or last saved
    bool m_asked_to_leave = false;
    bool m_rows_marked = false;  // some half-filled row carries its mark
};

}
