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
#include "round/temporality.hpp"

#include <cstdint>

namespace wordmole {

namespace {

using platform::Json;

// The next code point of `text` at `at`, moving `at` past it; nothing for a
// byte that starts no well-formed sequence (`at` moves past that byte alone).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        ++at;
        return byte;
    }
    std::size_t length = 0;
    char32_t value = 0;
    if (byte >= 0xc2 && byte <= 0xdf) {
        length = 2;
        value = byte & 0x1f;
    } else if (byte >= 0xe0 && byte <= 0xef) {
        length = 3;
        value = byte & 0x0f;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
        length = 4;
        value = byte & 0x07;
    }
    if (length == 0 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xc0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not well formed.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return value;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The half-width form a phone keyboard may give instead: full-width ASCII, the
// ideographic and no-break spaces, the full-width currency and sign forms. Han
// characters have no second width and stay as they are.
char32_t half_width(char32_t c)
{
    if (c >= 0xff01 && c <= 0xff5e)
        return c - 0xfee0;
    switch (c) {
    case 0x3000:
    case 0x00a0:
        return U' ';
    case 0xffe0:
        return 0xa2;
    case 0xffe1:
        return 0xa3;
    case 0xffe2:
        return 0xac;
    case 0xffe4:
        return 0xa6;
    case 0xffe5:
        return 0xa5;
    case 0xffe6:
        return 0x20a9;
    }
    return c;
}

bool is_space(char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r');
}

}

std::string BlankGuess::folded(std::string_view text)
{
    std::string out;
    bool space_pending = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const std::optional<char32_t> read = next_code_point(text, at);
        if (!read) {
            out.append(text.substr(from, at - from));
            continue;
        }
        char32_t c = half_width(*read);
        if (is_space(c)) {
            space_pending = !out.empty();
            continue;
        }
        if (space_pending)
            out += ' ';
        space_pending = false;
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        append_utf8(out, c);
    }
    return out;
}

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
    read_rule();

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
            asked = {{"player", m_asked->player}, {"votes", m_asked->votes}, {"status", status}};
        }
        keeping.parts["blankGuess"] = {{"votes", m_votes}, {"asked", std::move(asked)}};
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
    write_rule();
    draw();
}

void BlankGuess::guess()
{
    const std::optional<int> player = asking();
    if (!player || !m_field)
        return;
    const std::string entry = m_field->text();
    if (folded(entry).empty())
        return;
    m_field->set_text("");
    auto& round = object().get_component<Temporality>();
    if (folded(entry) != folded(round.cipher_people.value_or(""))) {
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

void BlankGuess::read_rule()
{
    // Silent on failure: a rule that cannot be read is off, as it is for a new table.
    const auto kept = m_file.read(storage());
    if (!kept)
        return;
    try {
        m_rule = kept->at("on").get<bool>();
    } catch (const Json::exception&) {
    }
}

void BlankGuess::write_rule()
{
    m_file.write(storage(), Json{{"on", m_rule}});
}

void BlankGuess::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("toggleBlankGuess", [this](platform::Element&) { toggle(); });
    loop.bind("guessWord", [this](platform::Element&) { guess(); });
}
}
