// Analytics, remote settings, the cross promotion and the social start as the game runs them:
// settings and remote values in the data folder (or on a local HTTP server), the image fetched
// for real, and the promotion drawn through a recording GUI pass.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

#include "platform/gui.h"
#include "platform/services/local_social.h"
#include "platform/services/remote_config.h"
#include "services/analytics_manager.h"
#include "services/ovanta_bridge.h"
#include "tests/game_fixture.h"
#include "tests/services_test_server.h"

namespace ps::testing {
namespace {

using namespace std::chrono_literals;

// A GUI pass that records every button asked for and can tap them.
struct RecordingGui : Gui {
  Vec2 screen{1080.0f, 1920.0f};
  // Button hands this back for every rectangle, so while it is set each button drawn counts as
  // tapped in the same pass.
  bool tap = false;
  std::vector<GuiRect> buttons;
  Vec2 ScreenSize() const override { return screen; }
  bool Button(const GuiRect& rect, const Image& background) override {
    EXPECT_FALSE(background.Empty());
    buttons.push_back(rect);
    return tap;
  }
};

// A 4x4 PNG, made with SDL_image.
std::string PngBytes(const ps::test::TempDir& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
  // The file stays behind in `dir` after its bytes are returned; the "not http" download case
  // points a file link at it.
  std::string path = dir.File("promo.png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The strings go into the JSON unescaped, so they must hold no quotes or backslashes. Both keys
// are written even when empty; the case of absent keys writes its own text.
std::string RemoteValues(const std::string& click, const std::string& image) {
  return R"({"crosspromotion_url_game": ")" + click + R"(", "image_url_game": ")" + image + R"("})";
}

class AnalyticsPromotionTest : public GameTest {
 protected:
  void BootHome() {
    Boot();
    OpenScene("Home");
  }
  PromotionManager& Promo() { return *OvantaBridge::instance->promo; }
  AnalyticsManager& Analytics() { return *OvantaBridge::instance->analytics; }
  // Frames until the promotion's download sequence has ended (downloads run on their own thread).
  void StepUntilDownloadEnds() {
    // These frames let the download sequence start. Without them the loop could find nothing
    // running and end before the download had begun.
    Step(3);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (E().RunningSequences() > 0 && std::chrono::steady_clock::now() < deadline) {
      // Stepping frames takes hardly any real time, but the download thread needs some, hence the
      // sleep. The deadline keeps a stuck download from hanging the test.
      std::this_thread::sleep_for(2ms);
      Step();
    }
    ASSERT_EQ(E().RunningSequences(), 0u) << "the download did not end";
  }
  // The fetch's log lines from line `first` on.
  std::vector<std::string> LogFrom(size_t first) {
    // Matching "etch" picks up both "Fetch" and "Fetching" and leaves unrelated log lines out, so
    // the tests can compare whole lists.
    std::vector<std::string> out;
    const auto& lines = E().log().Lines();
    for (size_t i = first; i < lines.size(); ++i)
      if (lines[i].text.find("etch") != std::string::npos) out.push_back(lines[i].text);
    return out;
  }
  int ErrorLines() {
    int n = 0;
    for (const auto& l : E().log().Lines()) n += l.level == Log::Level::kError;
    return n;
  }
  ps::test::TempDir files;
  // TearDown resets the engine before these members are destroyed, so the server and the folder
  // are still there while the game shuts down.
  ps::test::TestHttpServer server;
};

TEST_F(AnalyticsPromotionTest, UnavailableAnalyticsLogsOneErrorAndStopsThere) {
  WriteDataFile(kSettingsFileName, R"({"analyticsAvailable": false})");
  // Both links are filled in and the image is served, so if no request arrives, the cause is the
  // unavailable analytics and not the data.
  WriteDataFile("remote_config.json", RemoteValues("https://example.org/game", server.Url("/promo.png")));
  server.Route("/promo.png", {.body = PngBytes(files)});
  BootHome();
  Step(10);
  EXPECT_EQ(ErrorLines(), 1);
  EXPECT_TRUE(E().log().Contains("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_EQ(E().log().Count("Fetching data..."), 0);
  EXPECT_TRUE(Svc().analytics().SentEvents().empty()) << "no app-open event";
  EXPECT_TRUE(Promo().ImageUrl.empty()) << "no cross promotion set up";
  EXPECT_EQ(server.Requests(), 0);
  OvantaBridge::instance->LogEvent("Playing_mode_1_level_3");
  EXPECT_EQ(Svc().analytics().SentEvents(), std::vector<std::string>{"Playing_mode_1_level_3"})
      << "game events still reach the service";
}

TEST_F(AnalyticsPromotionTest, EveryFetchOutcomeWritesItsLines) {
  server.Route("/remote.json", {.body = RemoteValues("https://example.org/game", "")});
  server.Route("/broken.json", {.body = "{ not json"});
  struct Case {
    const char* name;
    std::string source;  // the settings' remote source; a plain name is a data-folder file
    std::string file;    // written as remote_config.json when not empty
    std::vector<std::string> lines;
  };
  // A body that is not JSON ends like a missing file or a refused scheme: the logged lines do not
  // tell the three apart.
  const std::vector<Case> cases = {
      {"file",
       "remote_config.json",
       RemoteValues("https://example.org/game", ""),
       {"Fetching data...", "Fetch completed successfully!"}},
      {"http", server.Url("/remote.json"), "", {"Fetching data...", "Fetch completed successfully!"}},
      {"missing file",
       "nothing_here.json",
       "",
       {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}},
      {"not JSON over http",
       server.Url("/broken.json"),
       "",
       {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}},
      {"refused scheme",
       "ftp://127.0.0.1/remote.json",
       "",
       {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile(kSettingsFileName, R"({"remoteConfigSource": ")" + c.source + R"("})");
    if (!c.file.empty()) WriteDataFile("remote_config.json", c.file);
    BootHome();
    // Taken after the boot, so lines logged while booting are left out; the fetch writes its own
    // in the frames that follow.
    size_t first = E().log().Lines().size();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (LogFrom(first).size() < c.lines.size() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(2ms);
      Step();
    }
    // The loop stops as soon as enough lines are there. These extra frames give a surplus line the
    // chance to appear and break the equality.
    Step(5);
    EXPECT_EQ(LogFrom(first), c.lines);
    EXPECT_EQ(Svc().analytics().SentEvents(), std::vector<std::string>{AnalyticsSdk::kAppOpenEvent});
    // The old engine goes before the next case boots a new one, and the values file goes too, so
    // no case reads its predecessor's data. Removing a file that does not exist is no error.
    engine.reset();
    std::filesystem::remove(DataDir() / "remote_config.json");
  }
}

// Local time text as the log writes it, back to a time point.
std::chrono::system_clock::time_point ParseLocal(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
  EXPECT_FALSE(in.fail()) << text;
  // Lets mktime work out whether daylight saving time applies; the zero left by the initializer
  // could shift summer times by an hour.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST_F(AnalyticsPromotionTest, ASecondFetchInsideTheMinimumIntervalIsThrottledUntilItsEnd) {
  WriteDataFile(kSettingsFileName, R"({"remoteConfigMinFetchIntervalSeconds": 3600})");
  WriteDataFile("remote_config.json", RemoteValues("https://example.org/game", ""));
  BootHome();
  Step(4);
  ASSERT_TRUE(E().log().Contains("Fetch completed successfully!"));
  // Read after the first fetch has finished, so it lies slightly late, and the log text carries
  // whole seconds. The 5 s tolerance below absorbs both.
  const auto firstFetch = std::chrono::system_clock::now();
  size_t first = E().log().Lines().size();
  Analytics().FetchDataAsync();
  Step(2);
  std::vector<std::string> lines = LogFrom(first);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Fetching data...");
  EXPECT_EQ(lines[1], "Fetch encountered an error.");
  const std::string prefix = "Fetch throttled until ";
  // With start position 0, rfind can match at the beginning only, which makes this a starts-with
  // test; what follows the prefix is the time.
  ASSERT_EQ(lines[2].rfind(prefix, 0), 0u) << lines[2];
  auto end = ParseLocal(lines[2].substr(prefix.size()));
  EXPECT_LT(std::chrono::abs(end - (firstFetch + 3600s)), 5s) << lines[2];
}

TEST_F(AnalyticsPromotionTest, AFetchStillInFlightAndACanceledOneWriteTheirLines) {
  server.Route("/slow.json", {.stall = true});
  WriteDataFile(kSettingsFileName, R"({"remoteConfigSource": ")" + server.Url("/slow.json") + R"("})");
  BootHome();
  Step(4);
  ASSERT_EQ(Svc().remoteConfig().Info().status, LastFetchStatus::kPending);
  size_t first = E().log().Lines().size();
  // Called directly because the stalled request does not report by itself. The outcome passed in
  // picks the first line and the stored status, still pending, adds the second, hence two lines a
  // call.
  Analytics().FetchComplete(FetchOutcome::kCompleted);
  Analytics().FetchComplete(FetchOutcome::kCanceled);
  EXPECT_EQ(LogFrom(first),
            (std::vector<std::string>{"Fetch completed successfully!", "Latest Fetch call still pending.",
                                      "Fetch canceled.", "Latest Fetch call still pending."}));
}

TEST_F(AnalyticsPromotionTest, TheImageIsFetchedAndDrawnBottomLeftOnlyWhileShown) {
  server.Route("/promo.png", {.body = PngBytes(files)});
  WriteDataFile("remote_config.json", RemoteValues("https://example.org/game", server.Url("/promo.png")));
  BootHome();
  StepUntilDownloadEnds();
  ASSERT_EQ(server.Requests(), 1);
  ASSERT_FALSE(Promo().TextureLoaded.Empty());
  EXPECT_EQ(Promo().TextureLoaded.width, 4);
  EXPECT_EQ(Promo().size.x, 162.0f);
  EXPECT_EQ(Promo().size.y, 162.0f);
  EXPECT_EQ(Promo().position, CrossPromotionPosition::BottomLeft);

  RecordingGui gui;
  E().RunGuiPass(gui);
  EXPECT_TRUE(gui.buttons.empty()) << "downloaded, but not allowed to show";

  OvantaBridge::instance->ShowPromotion();
  E().RunGuiPass(gui);
  ASSERT_EQ(gui.buttons.size(), 1u);
  EXPECT_EQ(gui.buttons[0].x, 10.0f);
  // Screen height less the image and the margin: 1920 - 162 - 10 = 1748.
  EXPECT_EQ(gui.buttons[0].y, 1748.0f);
  EXPECT_EQ(gui.buttons[0].width, 162.0f);
  EXPECT_EQ(gui.buttons[0].height, 162.0f);

  // Drawing and reading the tap are one step, so a further pass opens the link and sends the click
  // event. The event list holds other entries too, which is why the click is counted.
  gui.tap = true;
  E().RunGuiPass(gui);
  EXPECT_EQ(E().openedLinks(), std::vector<std::string>{"https://example.org/game"});
  auto events = Svc().analytics().SentEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "click_cross_promotion"), 1);

  OvantaBridge::instance->HidePromotion();
  // The recorder keeps adding across passes and already holds two entries, so it is emptied to
  // show that nothing new is drawn.
  gui.buttons.clear();
  E().RunGuiPass(gui);
  EXPECT_TRUE(gui.buttons.empty());
}

TEST_F(AnalyticsPromotionTest, TheOtherCornersSitTenPixelsIn) {
  BootHome();
  Step(2);
  struct Case {
    CrossPromotionPosition position;
    Vec2 corner;
  };
  // The right-hand corners start at 1080 - 162 - 10 = 908. A value that matches none of the
  // corners, here 7, gives the origin.
  const Case cases[] = {{CrossPromotionPosition::TopLeft, {10, 10}},
                        {CrossPromotionPosition::BottomLeft, {10, 1748}},
                        {CrossPromotionPosition::TopRight, {908, 10}},
                        {CrossPromotionPosition::BottomRight, {908, 1748}},
                        {static_cast<CrossPromotionPosition>(7), {0, 0}}};
  for (const Case& c : cases) {
    Promo().size = {162, 162};
    Promo().position = c.position;
    Vec2 corner = Promo().Corner({1080, 1920});
    EXPECT_EQ(corner.x, c.corner.x) << static_cast<int>(c.position);
    EXPECT_EQ(corner.y, c.corner.y) << static_cast<int>(c.position);
  }
}

TEST_F(AnalyticsPromotionTest, DownloadsThatFailOrAreNotAskedForLeaveNothingToDraw) {
  const std::string png = PngBytes(files);
  server.Route("/promo.png", {.body = png});
  server.Route("/page.html", {.body = "<html><body>not a picture</body></html>"});
  // Begins with a complete picture. Zeros after the end would not stop a PNG decoder, so the
  // refusal comes from the size and not from the content.
  server.Route("/huge.png", {.body = png + std::string(3 * 1024 * 1024, '\0')});
  struct Case {
    const char* name;
    std::string click, image;
    int requests;  // that reach the server
  };
  // In the "not http" case the picture does exist on disk, so the link is turned down for its
  // scheme and not for a missing file.
  const std::vector<Case> cases = {
      {"not a picture", "https://example.org/game", server.Url("/page.html"), 1},
      {"over the size cap", "https://example.org/game", server.Url("/huge.png"), 1},
      {"not http", "https://example.org/game", "file://" + files.File("promo.png"), 0},
      {"no image link", "https://example.org/game", "", 0},
      {"no click link", "", server.Url("/promo.png"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = server.Requests();
    WriteDataFile("remote_config.json", RemoteValues(c.click, c.image));
    BootHome();
    StepUntilDownloadEnds();
    EXPECT_EQ(server.Requests() - before, c.requests);
    EXPECT_TRUE(Promo().TextureLoaded.Empty());
    // Showing is allowed here, so an empty pass must come from the missing texture and not from
    // the hidden state.
    OvantaBridge::instance->ShowPromotion();
    RecordingGui gui;
    E().RunGuiPass(gui);
    EXPECT_TRUE(gui.buttons.empty());
    engine.reset();
  }
  // Absent keys: the remote file holds neither.
  WriteDataFile("remote_config.json", R"({"something_else": "x"})");
  const int before = server.Requests();
  BootHome();
  // With nothing to download, no sequence is left after the helper's first three frames and it
  // returns without waiting.
  StepUntilDownloadEnds();
  EXPECT_EQ(server.Requests(), before);
  EXPECT_TRUE(Promo().TextureLoaded.Empty());
}

TEST_F(AnalyticsPromotionTest, TheSocialPlatformActivatesAndItsScreensStopGameTime) {
  BootHome();
  Step(3);
  EXPECT_EQ(Svc().localSocial().Activations(), 1);
  EXPECT_TRUE(E().log().Contains(LocalSocial::kActivatedLine));
  Svc().localSocial().SimulateVisibility(false);
  EXPECT_EQ(E().TimeScale(), 0.0f);
  const float frozen = E().Time();
  Step(30);
  EXPECT_EQ(E().Time(), frozen) << "game time stands still while the game is hidden";
  Svc().localSocial().SimulateVisibility(true);
  EXPECT_EQ(E().TimeScale(), 1.0f);
  Step(30);
  // 30 frames make 0.5 s of game time; asking for 0.4 s leaves room for rounding.
  EXPECT_GT(E().Time(), frozen + 0.4f);
}

}  // namespace
}  // namespace ps::testing
