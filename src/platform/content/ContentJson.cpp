// Reading content files: a JSON file whole, with its first syntax error, and a map's tile arrays packed.
#include "platform/content/ContentStaging.h"
#include "platform/core/InputText.h"

#include <filesystem>

namespace pf
{

namespace fs = std::filesystem;

namespace
{

// Keeps the first syntax error of a JSON text, with its line and column.
class ErrorOnlySax : public nlohmann::json_sax<Json>
{
public:
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        message = ParseErrorLine(ex.what());
        return false;
    }
};

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::size_t SkipJsonSpace(const std::string& text, std::size_t i)
{
    while (i < text.size() && IsJsonSpace(text[i]))
    {
        i += 1;
    }
    return i;
}

// The numbers of a tile array from just after its '[': whole numbers from 0 to 2^32-1 as JSON writes them
// (no sign, fraction or leading zero), separated by commas. Returns the index after its ']', or 0 when
// the array holds anything else (then nlohmann reads it, and the map reader reports it).
std::size_t ReadTileNumbers(const std::string& text, std::size_t i, Json::binary_t& cells)
{
    cells.clear();
    i = SkipJsonSpace(text, i);
    if (i < text.size() && text[i] == ']')
    {
        return i + 1;
    }
    while (i < text.size())
    {
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits <= 10)
        {
            v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
            digits += 1;
            i += 1;
        }
        if (digits == 0 || digits > 10 || v > UINT32_MAX || (digits > 1 && text[i - digits] == '0'))
        {
            return 0;
        }
        const std::uint32_t cell = static_cast<std::uint32_t>(v);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cell);
        cells.insert(cells.end(), bytes, bytes + sizeof cell);
        i = SkipJsonSpace(text, i);
        if (i < text.size() && text[i] == ']')
        {
            return i + 1;
        }
        if (i >= text.size() || text[i] != ',')
        {
            return 0;
        }
        i = SkipJsonSpace(text, i + 1);
    }
    return 0;
}

// Takes the tile arrays out of a map's text: each `"data": [n, ...]` of tile numbers is written to out as
// `"data": []` and its numbers packed in taken, in the order of the text; the rest is copied as it is. A
// tile layer is thousands of numbers, which nlohmann reads a character at a time.
void TakeTileArrays(const std::string& text, std::string& out, std::vector<Json::binary_t>& taken)
{
    out.clear();
    out.reserve(text.size());
    std::size_t copied = 0; // text before this is in out
    std::size_t i = 0;
    Json::binary_t cells;
    while (i < text.size())
    {
        if (text[i] != '"')
        {
            i += 1;
            continue;
        }
        const std::size_t open = i;
        i += 1;
        while (i < text.size() && text[i] != '"')
        {
            i += text[i] == '\\' ? 2 : 1;
        }
        if (i >= text.size())
        {
            break;
        }
        i += 1; // past the closing quote
        if (text.compare(open, i - open, "\"data\"") != 0)
        {
            continue;
        }
        std::size_t at = SkipJsonSpace(text, i);
        if (at >= text.size() || text[at] != ':')
        {
            continue;
        }
        at = SkipJsonSpace(text, at + 1);
        if (at >= text.size() || text[at] != '[')
        {
            continue;
        }
        const std::size_t end = ReadTileNumbers(text, at + 1, cells);
        if (end == 0)
        {
            continue;
        }
        out.append(text, copied, at + 1 - copied);
        out += ']';
        copied = end;
        i = end;
        taken.push_back(std::move(cells));
        cells = {};
    }
    out.append(text, copied, std::string::npos);
}

// Builds the DOM of a map's text from TakeTileArrays as nlohmann's own parser would, putting each taken
// tile array back under its "data" key as one binary value of 32-bit cells. Gives up (false) on a "data"
// array it was not given, which the plain parser then reads.
class PackedCellsSax
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    PackedCellsSax(Json& root, std::vector<binary_t>& taken) : m_root(root), m_taken(taken) {}

    // Whether every taken array found its place.
    bool placedAll() const { return m_next == m_taken.size(); }

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(number_integer_t v) { return Add(v); }
    bool number_unsigned(number_unsigned_t v) { return Add(v); }
    bool number_float(number_float_t v, const string_t&) { return Add(v); }
    bool string(string_t& v) { return Add(std::move(v)); }
    bool binary(binary_t& v) { return Add(std::move(v)); }
    bool start_object(std::size_t)
    {
        Json* o = Place(Json::value_t::object);
        if (o == nullptr)
        {
            return false;
        }
        m_stack.push_back(o);
        return true;
    }
    bool key(string_t& k)
    {
        m_element = &(*m_stack.back())[k];
        m_cellsNext = k == "data";
        return true;
    }
    bool end_object()
    {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        if (m_cellsNext)
        {
            m_cellsNext = false;
            m_inCells = true;
            return true;
        }
        Json* a = Place(Json::value_t::array);
        if (a == nullptr)
        {
            return false;
        }
        m_stack.push_back(a);
        return true;
    }
    bool end_array()
    {
        if (!m_inCells)
        {
            m_stack.pop_back();
            return true;
        }
        m_inCells = false;
        if (m_next >= m_taken.size())
        {
            return false;
        }
        *m_element = Json::binary(std::move(m_taken[m_next]));
        m_next += 1;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    template <class V> bool Add(V&& v) { return Place(Json(std::forward<V>(v))) != nullptr; }

    // The new value's place: the root, the next element of the open array or the open object's key.
    Json* Place(Json&& v)
    {
        m_cellsNext = false;
        if (m_inCells)
        {
            return nullptr; // a "data" array that was not taken
        }
        if (m_stack.empty())
        {
            m_root = std::move(v);
            return &m_root;
        }
        if (m_stack.back()->is_array())
        {
            auto& array = m_stack.back()->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *m_element = std::move(v);
        return m_element;
    }

    Json& m_root;
    std::vector<binary_t>& m_taken;
    std::size_t m_next = 0;
    std::vector<Json*> m_stack;
    Json* m_element = nullptr;
    bool m_cellsNext = false; // the last key was "data"
    bool m_inCells = false;
};

} // namespace

std::string Describe(const Json& j)
{
    std::string text = j.dump();
    if (text.size() > 48)
    {
        text = text.substr(0, 45) + "...";
    }
    return text;
}

bool ReadJsonFile(ContentData& data, const std::string& relPath, Json& out, JsonRead how)
{
    fs::path full = fs::path(data.assetsDir) / relPath;
    std::string text;
    std::string problem;
    ReadResult read = ReadWholeFile(full.string(), kMaxContentFileBytes, text, problem);
    if (read == ReadResult::Missing)
    {
        data.BrokenFile(relPath, "file not found (" + Excerpt(full.string(), kQuoteLength) + ")");
        return false;
    }
    if (read != ReadResult::Ok)
    {
        data.BrokenFile(relPath, problem);
        return false;
    }
    if (how == JsonRead::PackedCells)
    {
        std::string rest;
        std::vector<Json::binary_t> taken;
        TakeTileArrays(text, rest, taken);
        PackedCellsSax packer(out, taken);
        if (Json::sax_parse(rest, &packer) && packer.placedAll())
        {
            return true;
        }
        // Anything unusual (a syntax error too) is read, and reported, the plain way.
    }
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded())
    {
        ErrorOnlySax sax;
        Json::sax_parse(text, &sax);
        data.BrokenFile(relPath, "malformed JSON: " + sax.message);
        return false;
    }
    return true;
}

} // namespace pf
