// Players get the blank's last guess: asked once a blank is voted out of an
// undecided round, judged here, the round won for the blanks when it names the
// civilians' word. With the rule off nothing here shows or changes.
#include "party/blank_guess.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "platform/text_fold.hpp"
#include "round/temporality.hpp"

namespace wordmole {

using platform::Json;

BlankGuess::Kept BlankGuess::kept_piece(const Json& parts, const Temporality& round)
{
    // A round kept by a build without the rule has nothing asked.
    const auto kept = parts.find("blankGuess");
    if (!kept)
        return {};
    const int players = static_cast<int>(round.order.size());
    Kept piece;
    piece.votes = kept->at("votes").get<int>();
    require_kept(piece.votes >= 0 && piece.votes <= players, "the votes counted");
    const Json& asked = kept->at("asked");
    if (asked.is_null())
        return piece;
    const std::string status = asked.at("status").get<std::string>();
    require_kept(status == "asking" || status == "wrong" || status == "won", "the guess's status");
    const Asked guess{asked.at("player").get<int>(), asked.at("votes").get<int>(),
                      status == "won"         ? Status::Won
                          : status == "wrong" ? Status::Wrong
                                              : Status::Asking};
    // Asked once voted out, at a vote counted so far.
    require_kept(guess.player >= 1 && guess.player <= players && round.order.at(guess.player - 1) == role_out,
                 "the blank asked");
    require_kept(guess.votes >= 1 && guess.votes <= piece.votes, "the vote that asked him");
    piece.asked = guess;
    return piece;
}

void BlankGuess::start()
{
    m_switch_on = scene().find("Text_blankGuessRuleOn");
    m_switch_off = scene().find("Text_blankGuessRuleOff");
    m_group = scene().find("Group_blankGuess");
    m_ask = scene().find("Text_blankGuessAsk");
    m_field = scene().find("InputField_blankGuess");
    m_result = scene().find("Text_blankGuessResult");
    // A rule that cannot be read is off, as it is for a new table.
    m_rule = m_kept_rule.read(storage());

    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const auto&) {
        m_votes = 0;
        m_asked.reset();
    });
    bus.subscribe<RoundEnded>([this](const auto&) {
        m_votes = 0;
        m_asked.reset();
    });
    bus.subscribe<VoteCounted>([this](const VoteCounted& vote) {
        ++m_votes;
        // A blank's exit never reaches a verdict the round did not have before
        // it (each test only gets harder as blanks leave), so an undecided
        // round here was undecided before the vote too: the guess comes before
        // any verdict, never over one.
        const bool decided = object().get_component<Temporality>().stopGame;
        if (m_rule && vote.role == role_blank && !decided)
            m_asked = Asked{vote.player, m_votes, Status::Asking};
    });
    bus.subscribe<VoteTakenBack>([this](const auto&) {
        if (m_votes > 0)
            --m_votes;
        // The blank's own vote taken back: he is in again, asked nothing, and
        // whatever his guess did the take-back has undone.
        if (m_asked && m_asked->votes > m_votes)
            m_asked.reset();
    });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        Json asked = nullptr;
        if (m_asked) {
            const char* status = m_asked->status == Status::Asking ? "asking"
                : m_asked->status == Status::Wrong                 ? "wrong"
                                                                   : "won";
            asked["player"] = m_asked->player;
            asked["votes"] = m_asked->votes;
            asked["status"] = status;
        }
        Json guess = Json::object();
        guess["votes"] = m_votes;
        guess["asked"] = std::move(asked);
        keeping.parts["blankGuess"] = std::move(guess);
    });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        const std::optional<Kept> kept = resuming.piece("blankGuess", kept_piece);
        if (!kept)
            return;
        m_votes = kept->votes;
        m_asked = kept->asked;
        draw();
    });
    bus.subscribe<BlankGuessRuleAsked>([this](const BlankGuessRuleAsked& asked) { asked.on = m_rule; });
    // What a command changed shows at once, not a frame later.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { draw(); });
    draw();
}

std::optional<int> BlankGuess::asking() const
{
    // Open until he answers or the next vote is counted.
    if (!m_asked || m_asked->status != Status::Asking || m_asked->votes != m_votes)
        return std::nullopt;
    return m_asked->player;
}

std::optional<std::string> BlankGuess::outcome() const
{
    if (!m_asked || m_asked->status == Status::Asking)
        return std::nullopt;
    return m_asked->status == Status::Won ? "won" : "wrong";
}

void BlankGuess::toggle()
{
    m_rule = !m_rule;
    m_kept_rule.write(storage(), m_rule);
    draw();
}

void BlankGuess::guess()
{
    const std::optional<int> player = asking();
    if (!player || !m_field)
        return;
    const std::string entry = m_field->text();
    if (platform::folded(entry).empty())
        return;
    m_field->set_text("");
    auto& round = object().get_component<Temporality>();
    if (platform::folded(entry) != platform::folded(round.cipher_people.value_or(""))) {
        m_asked->status = Status::Wrong;
        return;
    }
    m_asked->status = Status::Won;
    // Latched as the game latches its own verdict: later votes still reveal
    // roles but decide nothing. The heading says it as it says every verdict
    // (the round was undecided, so it still reads 找出臥底與白板); taking the
    // blank's vote back restores it with the rest of the round.
    round.stopGame = true;
    if (auto& heading = object().get_component<TextControl>().Text_discuss)
        heading->set_text(coloured(role_blank, "白板勝利"));
    events().publish(BlankGuessWon{*player});
}

void BlankGuess::draw()
{
    if (m_switch_on)
        m_switch_on->set_active(m_rule);
    if (m_switch_off)
        m_switch_off->set_active(!m_rule);
    const std::optional<int> player = asking();
    if (m_group)
        m_group->set_active(player.has_value());
    if (m_ask && player)
        m_ask->set_text(seat_as_subject(*player, seat_name(object(), *player))
                        + "是白板！猜一次平民的詞，猜中就是白板贏");
    // The wrong guess is told until the next vote; it names no word.
    const bool wrong = m_asked && m_asked->status == Status::Wrong && m_asked->votes == m_votes;
    const bool won = m_asked && m_asked->status == Status::Won;
    if (m_result) {
        if (won)
            m_result->set_text(coloured(role_blank, "白板猜中了！白板勝利"));
        else if (wrong)
            m_result->set_text(seat_as_subject(m_asked->player, seat_name(object(), m_asked->player))
                               + "猜錯了，遊戲繼續");
        m_result->set_active(won || wrong);
    }
}

void BlankGuess::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("toggleBlankGuess", [this](platform::Element&) { toggle(); });
    loop.bind("guessWord", [this](platform::Element&) { guess(); });
}
}
