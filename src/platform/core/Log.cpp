/*
 * Formats each line into a fixed buffer and passes it to the one process-wide sink, or to stderr
 * while none is set.
 */
#include "platform/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace pf
{

static LogSink s_sink = nullptr;
static void* s_sinkUser = nullptr;

void SetLogSink(LogSink sink, void* user)
{
    s_sink = sink;
    s_sinkUser = user;
}

void Log(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (s_sink != nullptr)
    {
        s_sink(line, s_sinkUser);
        return;
    }
    fprintf(stderr, "%s\n", line);
}

} // namespace pf
