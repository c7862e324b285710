#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
std::string g_home;
}

namespace TestHome {

void Prepare()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "obtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create temporary home");
    g_home = pattern;
    const auto sub = [](const char *name) {
        auto p = std::filesystem::path(g_home) / name;
        std::filesystem::create_directories(p);
        return p.string();
    };
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_DATA_HOME", sub(".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", sub(".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", sub(".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", sub(".local/state").c_str(), 1);
    const std::string runtime = sub("runtime");
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", sub("Documents").c_str(), 1);
    unsetenv("XDG_DATA_DIRS");
    unsetenv("XDG_CONFIG_DIRS");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

const std::string &Path() { return g_home; }

void Cleanup()
{
    std::error_code ec;
    if (!g_home.empty())
        std::filesystem::remove_all(g_home, ec);
}

} // namespace TestHome
