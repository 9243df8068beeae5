#include "platform/core/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf
{

namespace
{

// Appends one byte as it reads in an error line; returns how many characters that took.
std::size_t AppendEscaped(std::string& out, unsigned char c, bool inQuotes)
{
    static const char kHex[] = "0123456789abcdef";
    switch (c)
    {
    case '\n':
        out += "\\n";
        return 2;
    case '\r':
        out += "\\r";
        return 2;
    case '\t':
        out += "\\t";
        return 2;
    case '\\':
        // Outside quotes a backslash passes unchanged, so there a newline and a backslash followed
        // by n read the same.
        if (inQuotes)
        {
            out += "\\\\";
            return 2;
        }
        break;
    case '"':
        if (inQuotes)
        {
            out += "\\\"";
            return 2;
        }
        break;
    default:
        break;
    }
    // Byte 0x1b has high half 1 and low half 11, which gives \x1b. Each byte of a multi-byte UTF-8
    // character gets its own escape.
    if (c < 0x20 || c >= 0x7f)
    {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        return 4;
    }
    out += static_cast<char>(c);
    return 1;
}

std::string Escape(std::string_view text, std::size_t max, bool inQuotes, bool& cut)
{
    std::string out;
    std::size_t used = 0;
    cut = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        std::string piece;
        std::size_t n = AppendEscaped(piece, static_cast<unsigned char>(text[i]), inQuotes);
        // The limit counts characters after escaping, and a piece that does not fit is left out
        // whole, so no escape is split. With max 5, "abcd" and a newline need 4 + 2, so the result
        // is "abcd...", its dots coming on top of max.
        if (used + n > max)
        {
            cut = true;
            break;
        }
        out += piece;
        used += n;
    }
    if (cut)
    {
        out += "...";
    }
    return out;
}

} // namespace

std::string Excerpt(std::string_view text, std::size_t max)
{
    bool cut = false;
    return Escape(text, max, false, cut);
}

std::string Quote(std::string_view text, std::size_t max)
{
    bool cut = false;
    std::string out = "\"" + Escape(text, max, true, cut) + "\"";
    if (cut)
    {
        out += " (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

std::string ParseErrorLine(std::string_view message)
{
    if (message.rfind("[json.exception", 0) == 0)
    {
        std::size_t bracket = message.find("] ");
        if (bracket != std::string_view::npos)
        {
            message.remove_prefix(bracket + 2);
        }
    }
    // "parse error at line 2, column 0: syntax error while parsing value - invalid literal" says as much
    // as "parse error at line 2, column 0: invalid literal", in a line of at most 160 characters.
    std::string shortened(message);
    std::size_t syntax = shortened.find("syntax error while parsing ");
    std::size_t dash = syntax == std::string::npos ? std::string::npos : shortened.find(" - ", syntax);
    if (dash != std::string::npos)
    {
        shortened.erase(syntax, dash + 3 - syntax);
        message = shortened;
    }
    constexpr std::string_view kLastRead = "; last read: '";
    std::size_t token = message.find(kLastRead);
    if (token == std::string_view::npos)
    {
        return Excerpt(message, 4 * kQuoteLength);
    }
    std::string_view read = message.substr(token + kLastRead.size());
    if (!read.empty() && read.back() == '\'')
    {
        read.remove_suffix(1);
    }
    return Excerpt(message.substr(0, token), 4 * kQuoteLength) +
           "; last read: " + Quote(read, kQuoteLength / 3);
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error)
{
    out.clear();
    // Read straight into out, without stdio's buffer and its copy: start-up reads a few hundred files.
    // Without blocking: a pipe or a device in a file's place must not hold the game up in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
        {
            error = "no such file";
            return ReadResult::Missing;
        }
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return ReadResult::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (S_ISDIR(st.st_mode))
    {
        error = "is a folder, not a file";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode))
    {
        error = "is not a plain file (a pipe, a device or a socket)";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
    {
        error = "is " + std::to_string(st.st_size) + " bytes, larger than the " + std::to_string(maxBytes) +
                " bytes allowed";
        ::close(fd);
        return ReadResult::Failed;
    }
    // A file that grows while it is read (or says it is empty, as /proc's do) is held to the same limit:
    // the buffer grows to one byte past it at most, and a byte read there is one too many.
    const std::size_t limit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    constexpr std::size_t kFirstRead = 16384;
    std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : kFirstRead;
    out.resize(std::min(size, limit));
    std::size_t used = 0;
    int readErrno = 0;
    for (;;)
    {
        if (used == out.size())
        {
            if (used >= limit)
            {
                error = "is larger than the " + std::to_string(maxBytes) + " bytes allowed";
                out.clear();
                ::close(fd);
                return ReadResult::Failed;
            }
            out.resize(std::min(limit, std::max(kFirstRead, 2 * used)));
        }
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            readErrno = errno;
            break;
        }
        if (n == 0)
        {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (readErrno != 0)
    {
        error = std::string("cannot be read (") + std::strerror(readErrno) + ")";
        out.clear();
        return ReadResult::Failed;
    }
    out.resize(used);
    return ReadResult::Ok;
}

} // namespace pf
