#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pf
{

// How much of what a file said an error line repeats.
constexpr std::size_t kQuoteLength = 80;

// At most max characters of text, with control characters and bytes past ASCII written as escapes
// (\n, \t, \x1b), and "..." when it was cut: safe to put in a line a player reads.
std::string Excerpt(std::string_view text, std::size_t max = kQuoteLength);
// The excerpt between double quotes (a quote or a backslash inside is escaped too): "Retrun", "aaaa..."
// (100000 bytes). A text that was cut says how long it was.
std::string Quote(std::string_view text, std::size_t max = kQuoteLength);

// A JSON parser's message made fit for an error line: without the library's "[json.exception...] " prefix,
// and with the token it repeats ("last read: '...'"), which may be a whole string of the file, quoted short.
std::string ParseErrorLine(std::string_view message);

enum class ReadResult
{
    Ok,
    Missing, // no such file
    Failed,  // a folder, a pipe or a device, too large, or unreadable: error says which
};

// Reads a whole plain file of at most maxBytes into out, checking its size before reading; what is not a
// plain file (a pipe, a device) is refused without waiting on it. On failure error
// says what is wrong (without the path, which the caller adds): "is a folder, not a file",
// "is 104857600 bytes, larger than the 16777216 bytes allowed", "cannot be read (Permission denied)".
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

} // namespace pf
