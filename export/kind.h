// Which of the toolkit's three weights files a file is, told from the file itself.
//
// The three layouts share their first lines (training file name, N, M) and differ
// after them:
//   MLP              line 4 Nh, line 5 the algorithm line (a word, not a number)
//   functional link  line 4 the degree (1 to 3), then exactly M lines of weights
//   PLN              line 4 K, then M global rows and at least four more lines
// So line 5 tells an MLP file, and the number of lines after the header tells the
// other two apart (a PLN file always has more than M of them).
//
// The readers of each kind stay the authority on what a file holds: they ignore
// line breaks. The layout here only names the line where a file the reader
// refused first departs from the layout its header announces.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace tarnova::netexport {

enum class NetworkKind { Mlp, Pln, FunctionalLink };

// "MLP", "PLN", "functional link".
const char* kindName(NetworkKind kind);

// The kind of the weights file whose text is `text`; `fileName` names it in the
// message when the first lines fit none of the three layouts.
Expected<NetworkKind> detectKind(std::string_view text, const std::string& fileName);

// For a file of `kind` that its reader refused: a sentence naming the first line
// that departs from the layout its header announces, or nothing when every line
// fits (the reader's own message then says all there is).
std::optional<std::string> describeFirstFault(std::string_view text, NetworkKind kind);

}  // namespace tarnova::netexport
