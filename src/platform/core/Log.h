#pragma once

namespace pf
{

// Where log lines go: stderr by default; tests can capture them.
using LogSink = void (*)(const char* line, void* user);

void SetLogSink(LogSink sink, void* user);

// Writes one line (no trailing newline needed), printf style.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines only --verbose asks for (the ad network's requests and answers): dropped unless verbose is on.
void SetVerboseLog(bool verbose);
bool VerboseLog();
void LogDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace pf
