/*
 * Formats printf-style messages into single lines and passes each to the installed sink, or to
 * stderr when none is set.
 */
#include "platform/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace pf
{

static LogSink s_sink = nullptr;
static void* s_sinkUser = nullptr;
static bool s_verbose = false;

void SetLogSink(LogSink sink, void* user)
{
    s_sink = sink;
    s_sinkUser = user;
}

void SetVerboseLog(bool verbose)
{
    s_verbose = verbose;
}

bool VerboseLog()
{
    return s_verbose;
}

static void Write(const char* format, va_list args)
{
    // Longer text is cut to 1023 characters plus the terminator.
    char line[1024];
    vsnprintf(line, sizeof(line), format, args);
    if (s_sink != nullptr)
    {
        // The line is on this stack frame, so a sink must copy what it keeps.
        s_sink(line, s_sinkUser);
        return;
    }
    fprintf(stderr, "%s\n", line);
}

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Write(format, args);
    va_end(args);
}

void LogDetail(const char* format, ...)
{
    if (!s_verbose)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    Write(format, args);
    va_end(args);
}

} // namespace pf
