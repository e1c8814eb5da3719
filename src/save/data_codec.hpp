// The save record as the text of Data.json: a lean writer and a streaming reader.
#pragma once

#include "save/data.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace wordmole {

// The record as one line of compact JSON, without the line feed: the record's keys
// in declared order, `version` as an integer, `language` as a string (null when
// unset), each list as an array of strings. Throws Failure, before anything is
// written anywhere, when a string is not valid UTF-8: such a file could never
// be read back.
std::string encode_data(const Data& data);

// A new record filled from the file's text; throws Failure when the text is
// not a JSON object this reader accepts (the rules are in data_codec.cpp).
Data decode_data(std::string_view text);

// The two readers decode_data chooses between, for tests of each on its own:
// the one-pass reader of the writer's own layout (nothing for any other text),
// and the general reader, which alone decides what is accepted.
std::optional<Data> decode_canonical(std::string_view text);
Data decode_general(std::string_view text);

}
