// Input recordings (--replay FILE): read a line at a time, and written back the same way they were read.
#include "FuzzScratch.h"

#include "platform/input/InputRecording.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    pf::Recording fromStream;
    std::string streamError;
    bool streamOk = pf::ParseRecording(in, "fuzz.txt", fromStream, streamError);

    pf::Recording fromText;
    std::string textError;
    bool textOk = pf::ParseRecording(std::string_view(text), "fuzz.txt", fromText, textError);
    if (streamOk != textOk || streamError != textError)
    {
        std::fprintf(stderr, "fuzz: the file and the text readers disagree:\n%s\n%s\n", streamError.c_str(),
                     textError.c_str());
        std::abort();
    }
    if (!streamOk)
    {
        fuzz::CheckErrorLine(streamError);
        return 0;
    }
    // What was read, written out, reads back to the same text.
    std::string written = pf::FormatRecording(fromStream);
    pf::Recording again;
    std::string againError;
    if (!pf::ParseRecording(std::string_view(written), "again.txt", again, againError) ||
        pf::FormatRecording(again) != written)
    {
        std::fprintf(stderr, "fuzz: a recording does not read back as written (%s):\n%s\n",
                     againError.c_str(), written.c_str());
        std::abort();
    }
    return 0;
}
