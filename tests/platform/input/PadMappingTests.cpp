// Gamepads SDL does not know: mappings from the settings folder and SDL_GAMECONTROLLERCONFIG_FILE, and one
// log line for a joystick without a mapping. Played with SDL's virtual joystick.
#include "platform/core/Log.h"
#include "platform/input/InputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace pf;

namespace
{

struct PadFixture
{
    std::vector<std::string> log;
    std::filesystem::path dir;
    InputBackend backend;
    std::vector<InputEvent> events;
    int device = -1;

    PadFixture()
    {
        SetLogSink([](const char* line, void* user) { static_cast<PadFixture*>(user)->log.push_back(line); },
                   this);
        dir = std::filesystem::path(testing::TempDir()) / ("pads-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    ~PadFixture()
    {
        SetLogSink(nullptr, nullptr);
        unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
        std::filesystem::remove_all(dir);
    }
    // A joystick of two axes and six buttons that SDL has no mapping for.
    void Attach()
    {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 6, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        Pump();
    }
    std::string Guid() const
    {
        // A mapping line's id leaves out the name's checksum (bytes 2 and 3).
        SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(device);
        id.data[2] = id.data[3] = 0;
        char guid[33] = {};
        SDL_JoystickGetGUIDString(id, guid, sizeof(guid));
        return guid;
    }
    void Write(const std::filesystem::path& file, const std::string& name, const char* south)
    {
        std::ofstream(file) << "# a pad of our own\n"
                            << Guid() << "," << name << ",a:" << south
                            << ",b:b1,x:b2,y:b3,start:b4,back:b5,leftx:a0,lefty:a1,platform:Linux,\n";
    }
    void Pump()
    {
        SDL_GameControllerUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
        {
            backend.Translate(ev, 100, 100, events);
        }
    }
};

} // namespace

TEST(PadMappings, AJoystickWithoutAMappingIsSaidOnceAndAFileInTheSettingsFolderMapsIt)
{
    PadFixture f;
    f.Attach();
    ASSERT_FALSE(SDL_IsGameController(f.device)) << "SDL maps virtual joysticks of this kind itself";
    EXPECT_EQ(f.backend.openPads(), 0);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find(f.Guid()), std::string::npos) << f.log[0];
    EXPECT_NE(f.log[0].find("gamecontrollerdb.txt"), std::string::npos) << f.log[0];
    // Plugged in again: nothing more to say.
    SDL_JoystickDetachVirtual(f.device);
    f.Pump();
    f.Attach();
    EXPECT_EQ(f.log.size(), 1u);

    f.Write(f.dir / InputBackend::kPadMappingsFile, "Our pad", "b0");
    EXPECT_EQ(f.backend.LoadPadMappings(f.dir.string()), 1);
    f.Pump();
    ASSERT_EQ(f.backend.openPads(), 1) << "the mapped joystick opens as a gamepad";
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(f.device));
    ASSERT_NE(joystick, nullptr);
    f.events.clear();
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    f.Pump();
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].kind, InputEvent::Kind::PadDown);
    EXPECT_EQ(f.events[0].code, static_cast<std::uint8_t>(PadButton::A));
    SDL_JoystickDetachVirtual(f.device);
    f.Pump();
    EXPECT_EQ(f.backend.openPads(), 0);
}

TEST(PadMappings, TheFileTheEnvironmentNamesWinsAndABadFileIsSaid)
{
    PadFixture f;
    f.Attach();
    f.Write(f.dir / InputBackend::kPadMappingsFile, "Folder pad", "b0");
    f.Write(f.dir / "mine.txt", "Named pad", "b1");
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (f.dir / "mine.txt").c_str(), 1);
    f.backend.LoadPadMappings(f.dir.string());
    ASSERT_TRUE(SDL_IsGameController(f.device));
    EXPECT_EQ(f.backend.openPads(), 1);
    EXPECT_STREQ(SDL_GameControllerNameForIndex(f.device), "Named pad");
    SDL_JoystickDetachVirtual(f.device);
    f.Pump();

    // No folder (settings in memory), and a file that is not there: nothing added, nothing said.
    f.log.clear();
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (f.dir / "none.txt").c_str(), 1);
    EXPECT_EQ(f.backend.LoadPadMappings(""), 0);
    EXPECT_TRUE(f.log.empty());
    // A folder where the file should be: the log says so.
    std::filesystem::create_directories(f.dir / "none.txt");
    EXPECT_EQ(f.backend.LoadPadMappings(""), 0);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_NE(f.log[0].find("none.txt"), std::string::npos) << f.log[0];
}
