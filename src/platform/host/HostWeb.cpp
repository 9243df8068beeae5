#include "platform/host/Host.h"

#include <SDL.h>
#include <emscripten.h>

namespace
{
// Where the page writes a file dropped on it, and whether one came since the game last looked.
constexpr const char* kDroppedPath = "/tmp/dropped-run.txt";
bool s_dropped = false;
} // namespace

// Called by the page (pre.js) once it has written a dropped file to kDroppedPath.
extern "C" EMSCRIPTEN_KEEPALIVE void ef_file_dropped()
{
    s_dropped = true;
}

namespace pf::host
{

std::string TakeDroppedFile()
{
    if (!s_dropped)
    {
        return {};
    }
    s_dropped = false;
    return kDroppedPath;
}

namespace
{
// The loop's two functions, alive for as long as the page runs.
struct Loop
{
    std::function<bool()> frame;
    std::function<int()> finish;
};
Loop* s_loop = nullptr;

void OneFrame()
{
    if (s_loop->frame())
    {
        return;
    }
    emscripten_cancel_main_loop();
    s_loop->finish();
}
} // namespace

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish)
{
    s_loop = new Loop{frame, finish};
    // Never returns: the frames run from the browser's animation frame once this script yields.
    emscripten_set_main_loop(OneFrame, 0, 1);
    return 0;
}

bool LoopIsPaced() { return true; }

bool PageScalesWindow() { return true; }

std::string ProgramFolder()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
    {
        return {};
    }
    std::string dir(base);
    SDL_free(base);
    return dir;
}

// Mounted on the browser's persistent store by the page before the game starts (tools/web/pre.js).
std::string SettingsFolder() { return "/persist"; }

bool HasThreads() { return false; }

bool ExportFile(const std::string& name, const std::string& text, std::string& where, std::string& error)
{
    (void)error;
    // A download of the text, under its name, through a link the page clicks for the player.
    EM_ASM(
        {
            var blob = new Blob([UTF8ToString($1)], {type : 'text/plain'});
            var a = document.createElement('a');
            a.href = URL.createObjectURL(blob);
            a.download = UTF8ToString($0);
            document.body.appendChild(a);
            a.click();
            setTimeout(function() {
                URL.revokeObjectURL(a.href);
                a.remove();
            }, 1000);
        },
        name.c_str(), text.c_str());
    where = "your downloads";
    return true;
}

void PersistSettings()
{
    // Copies the folder to the browser's store in one transaction: a reload during it keeps the last
    // whole copy. A save that comes while one is under way is copied right after it.
    EM_ASM({
        if (typeof EF_PersistSettings === 'function')
        {
            EF_PersistSettings();
        }
    });
}

void StartAudio()
{
    EM_ASM({
        if (typeof EF_StartAudioOnGesture === 'function')
        {
            EF_StartAudioOnGesture();
        }
    });
}

} // namespace pf::host
