// agent-arithmetic: the game in one desktop window.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/AssetFolder.h"
#include "app/CheckedAsset.h"
#include "app/DesktopWindow.h"
#include "app/TextLayout.h"
#include "app/WindowSize.h"
#include "platform/DataFolderLock.h"
#include "platform/Platform.h"
#include "shell/GameRoot.h"

namespace {

constexpr const char* kTitle = "Agent Arithmetic";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr const char* kIconFile = "art/app-icon.png";

std::uint64_t freshSeed() {
  std::random_device device;
  auto time =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ time;
}

// AGENT_ARITHMETIC_SEED, digits only, fixes the problems drawn (the window test
// knows them that way); anything else is ignored.
std::uint64_t seedToUse() {
  const char* text = std::getenv("AGENT_ARITHMETIC_SEED");
  if (!text) return freshSeed();
  if (auto seed = platform::seedFromText(text)) return *seed;
  std::cerr << "AGENT_ARITHMETIC_SEED ignored: not a number\n";
  return freshSeed();
}

// Where the game was installed without its files it could only show a window of
// one colour: it says what is missing instead, and does not start.
bool assetsMissing(const std::string& assetFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assetFolder + "/scenes", ec))
    if (entry.path().extension() == ".json") return false;
  std::cerr << "The game's files are missing: no scenes in " << assetFolder
            << "/scenes (reinstall Agent Arithmetic)\n";
  return true;
}

// One game per data folder. A second copy on the same folder only knocks (the
// first copy hears it and comes to the front) and ends: nullptr then. Where no
// lock can be had at all the game still plays and saves, as it did before locks.
std::unique_ptr<platform::DataFolderLock> lockDataFolder(const std::filesystem::path& folder) {
  auto lock = std::make_unique<platform::DataFolderLock>(folder);
  using Outcome = platform::DataFolderLock::Outcome;
  if (lock->outcome() == Outcome::HeldByOther) {
    std::cerr << kTitle << " is already running\n";
    return nullptr;
  }
  if (lock->outcome() == Outcome::Unavailable)
    std::cerr << "The data folder is not locked: " << lock->problem()
              << ": saving all the same; a second copy started now would not be kept out\n";
  return lock;
}

// The scenes read hold nothing the game can start from (each file replaced by an
// empty one, say): a window would stay one colour for ever.
bool scenesDamaged(const std::string& assetFolder, const game::GameRoot& game) {
  auto missing = game.missingFromScenes();
  if (missing.empty()) return false;
  std::cerr << "The game's files are damaged: " << missing.front();
  if (missing.size() > 1) std::cerr << " and " << missing.size() - 1 << " more";
  std::cerr << " missing from " << assetFolder << "/scenes (reinstall Agent Arithmetic)\n";
  return true;
}

// What the game needs before it opens its window.
struct Start {
  std::string assetFolder;
  std::optional<std::filesystem::path> dataFolder;
  std::unique_ptr<platform::DataFolderLock> lock;
};

platform::PlatformOptions optionsFor(const Start& start) {
  if (!start.dataFolder)
    std::cerr
        << "No folder to save players in (set XDG_DATA_HOME or HOME): playing without saving\n";
  platform::PlatformOptions options;
  options.assetFolder = start.assetFolder;
  options.dataFolder = start.dataFolder.value_or("");
  options.seed = seedToUse();
  return options;
}

// The status to end with when the game cannot or need not start.
std::optional<int> prepareStart(Start& start) {
  start.assetFolder = app::findAssetFolder();
  if (assetsMissing(start.assetFolder)) return 1;
  start.dataFolder = platform::StoreSystem::defaultFolder();
  if (start.dataFolder && !(start.lock = lockDataFolder(*start.dataFolder))) return 0;
  return std::nullopt;
}

void comeForward(SDL_Window* window) {
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
  if (auto* r = SDL_CreateRenderer(window, -1, 0)) return r;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The title bar and the task switcher show the game's own icon.
void showIcon(SDL_Window* window, const std::string& assetFolder) {
  std::string file = assetFolder + "/" + kIconFile;
  // An icon far larger than any real one would be too large to hand the display.
  SDL_Surface* icon = app::loadCheckedPng(file, platform::caps::kIconPixels);
  if (!icon) {
    std::cerr << "No window icon: " << file << " (" << IMG_GetError() << ")\n";
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

int runGame(SDL_Window* window, SDL_Renderer* renderer, const Start& start) {
  // Built once the window is on screen, which a player sees at once; a window
  // that could never show the game is closed again before it is drawn in.
  platform::Platform platform(optionsFor(start));
  platform::DataFolderLock* lock = start.lock.get();
  if (lock) platform.stores.guardWrites([lock] { return lock->refusalToWrite(); });
  // Lines traced while the scenes were read come out too.
  for (const auto& line : platform.trace.lines()) std::cerr << line << '\n';
  platform.trace.setEcho(true);
  auto game = game::makeGame(platform);
  if (scenesDamaged(start.assetFolder, *game)) return 1;

  showIcon(window, start.assetFolder);
  app::DesktopWindow desktop(platform, window, renderer, app::kFontFile, start.assetFolder);
  if (lock)
    desktop.onEachTurn([lock, window] {
      if (lock->anotherCopyTried()) comeForward(window);
    });
  game::startGame(platform, game);
  desktop.run();
  return 0;
}

// With no display SDL falls back to a window nobody can see, and the game would run
// unseen until killed: such a driver only when SDL_VIDEODRIVER names it.
bool invisibleDriverUnasked() {
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return false;
  const char* variable = SDL_getenv("SDL_VIDEODRIVER");
  std::string asked = "," + std::string(variable ? variable : "") + ",";
  for (char& c : asked) c = static_cast<char>(SDL_tolower(c));
  return asked.find("," + driver + ",") == std::string::npos;
}

}  // namespace

int main(int, char**) {
#ifdef __GLIBC__
  // Pictures and their textures come and go by the megabyte. Left to itself the
  // allocator raises the size it maps on its own past the largest block freed, so
  // later ones land in the heap, whose freed middle is never handed back: every
  // block from 128 KB up is mapped on its own and returned when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Everything is drawn at the window's own size; a picture scaled on the way is smoothed.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A few boxes and texts, painted only when they change, need no graphics driver:
  // drawing in software keeps memory and idle load small. SDL_RENDER_DRIVER overrides.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A touch is one press: no mouse copy of it, and no touch copy of a click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "Cannot start the display: " << SDL_GetError() << '\n';
    return 1;
  }
  if (invisibleDriverUnasked()) {
    std::cerr << "No display to open a window on: set DISPLAY (or WAYLAND_DISPLAY) to a running "
                 "display server\n";
    SDL_Quit();
    return 1;
  }
  Start start;
  if (auto status = prepareStart(start)) {
    SDL_Quit();
    return *status;
  }
  if (TTF_Init() != 0) std::cerr << "No text drawing: " << TTF_GetError() << '\n';
  // SVG needs no start-up; PNG pictures do.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    std::cerr << "No PNG pictures: " << IMG_GetError() << '\n';

  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  app::WindowSize size = app::openingSize(usable.w, usable.h, kWindowWidth, kWindowHeight);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.w, size.h, SDL_WINDOW_RESIZABLE);
  // No typing in this game: no text input, no input-method window.
  SDL_StopTextInput();
  // After the window: opening a sound device can take longer than the window does.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::cerr << "No audio (" << SDL_GetError() << ")\n";
  SDL_Renderer* renderer = window ? makeRenderer(window) : nullptr;
  int status = 1;
  if (!renderer)
    std::cerr << "Cannot open the window: " << SDL_GetError() << '\n';
  else
    status = runGame(window, renderer, start);

  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  IMG_Quit();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
  return status;
}
