// Players get their round back after a reload or a crash: the round in
// progress is kept beside the save file at every change and resumed at start.
#pragma once

#include "flow/screens.hpp"
#include "party/kept_round.hpp"
#include "platform/component.hpp"

#include <optional>
#include <string>

namespace wordmole {

// The kept round's file name in the data directory (its storage key on the page).
inline constexpr const char* round_file_name = "Round.json";

class RoundKeeper final : public platform::Component {
public:
    void start() override;
    void update() override;  // puts back what the resumed screen's layout switched

    // From now on keeps the round in progress in its own file; with `resume`,
    // first returns to the round kept there (before the first frame). A kept
    // round that cannot be read or comes from another build is dropped with
    // one log line.
    void keep(bool resume);

    // The kept round's path: the data directory's, beside Data.json.
    std::string path() const;
    // What identifies this build's kept rounds: a kept round of another is dropped.
    static std::string build_id();

private:
    void resume();
    void drop(const std::string& why);
    void write();
    std::string kept_text();

    bool m_keeping = false;
    bool m_active = false;             // a round is dealt and not yet ended
    std::string m_written;             // what the file holds as far as this game knows
    std::optional<Screen> m_relayout;  // the resumed screen, until its layout has run
    KeptRound::Shown m_shown;          // the discussion's flags its layout resets, to put back after it
};

}
