// Runs a fuzz target over files without libFuzzer: the shipped seeds and the inputs that once broke a
// loader, as plain tests of the sanitizer build. Arguments are files or folders of files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec))
        {
            for (const auto& entry : fs::directory_iterator(argv[i], ec))
            {
                if (entry.is_regular_file())
                {
                    files.push_back(entry.path().string());
                }
            }
            continue;
        }
        if (!fs::is_regular_file(argv[i], ec))
        {
            std::fprintf(stderr, "%s: no such input\n", argv[i]);
            return 1;
        }
        files.push_back(argv[i]);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs ran clean\n", files.size());
    return 0;
}
