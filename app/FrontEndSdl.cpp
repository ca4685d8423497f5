/*
 * Puts the engine's SDL front end, its audio backend and the desktop platform behind the
 * interfaces the runs use. openDisplay() wraps a Frontend in a Display that mostly forwards to it,
 * while followWindowChoice() joins that window to the stored full-screen setting and to the
 * platform. startSound() gives one SoundBank to both the audio backend and the returned Sound,
 * whose first frameShown() starts it.
 */
#include <ostream>

#include "app/FrontEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/Frontend.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/settings/Settings.h"
#include "game/shared/StoredKeys.h"
#include "platform/DesktopPlatform.h"

namespace fl::app {

namespace {

class SdlDisplay : public Display {
 public:
  explicit SdlDisplay(std::unique_ptr<Frontend> fe) : fe_(std::move(fe)) {}
  bool pollEvents(Engine& engine) override { return fe_->pollEvents(engine); }
  bool paused() const override { return fe_->paused(); }
  bool takeRedraw() override { return fe_->takeRedraw(); }
  float frameSeconds() override { return fe_->frameSeconds(); }
  void draw(Engine& engine) override { fe_->draw(engine); }
  void warm(Engine& engine) override { fe_->warm(engine); }
  bool screenshot(const std::string& path, std::string* why) override {
    return fe_->screenshot(path, why);
  }
  bool capture(Engine& engine, std::vector<std::uint8_t>& rgb, int& width, int& height) override {
    return fe_->capture(engine, rgb, width, height);
  }
  void followWindowChoice(Engine& engine, std::optional<bool> asked,
                          HeadlessPlatform& platform) override;

 private:
  std::unique_ptr<Frontend> fe_;
};

// `asked` wins over the stored value: with false asked and 1 stored, setFullscreen(false) is
// called and 0 is stored. The listener and the platform's callbacks are kept after this call and
// hold references to the settings and the Frontend, so both must still exist whenever one of them
// is called.
void SdlDisplay::followWindowChoice(Engine& engine, std::optional<bool> asked,
                                    HeadlessPlatform& platform) {
  Settings& settings = engine.settings();
  auto remember = [&settings](bool on) {
    // Writes only on a change of state; any nonzero stored value counts as on.
    if ((game::readStored(settings, game::stored::kFullscreen) != 0) != on)
      settings.setInt(game::stored::kFullscreen.name, on ? 1 : 0);
  };
  const bool full = asked.value_or(game::readStored(settings, game::stored::kFullscreen) != 0);
  remember(full);
  Frontend& fe = *fe_;
  fe.setFullscreen(full);
  fe.setFullscreenListener(remember);
  // Only a DesktopPlatform is given the window callbacks; with another platform the listener alone
  // keeps the setting up to date.
  if (auto* desktop = dynamic_cast<DesktopPlatform*>(&platform)) {
    DesktopPlatform::Window window;
    window.fullscreen = [&fe] { return fe.fullscreen(); };
    window.setFullscreen = [&fe, remember](bool on) {
      if (fe.setFullscreen(on)) remember(on);
    };
    desktop->setWindow(std::move(window));
  }
}

// Making the sounds takes as long as a good part of the start, so it waits
// for the first frame to be up and then runs on a thread of its own; a sound
// played before they are made waits for them.
class SdlSound : public Sound {
 public:
  explicit SdlSound(std::shared_ptr<SoundBank> bank) : bank_(std::move(bank)) {}
  void frameShown() override {
    // Null when there is no device or once the bank was started, so later frames do nothing;
    // dropping the share below is what limits start() to one call.
    if (!bank_) return;
    bank_->start();
    bank_.reset();
  }

 private:
  std::shared_ptr<SoundBank> bank_;
};

}  // namespace

std::unique_ptr<Display> openDisplay(Engine& engine, int width, int height, bool offscreen,
                                     const std::string& contentDir, std::string& error) {
  FrontendConfig config;
  config.width = width;
  config.height = height;
  config.offscreen = offscreen;
  config.contentDir = contentDir;
  auto fe = makeFrontend(engine, config, &error);
  if (!fe) return nullptr;
  return std::make_unique<SdlDisplay>(std::move(fe));
}

std::unique_ptr<HeadlessPlatform> makeWindowPlatform() {
  return std::make_unique<DesktopPlatform>();
}

bool checkArt(const ContentDB& db, std::string& error) {
  return checkContentArt(db, &error);
}

std::unique_ptr<Sound> startSound(Engine& engine, const std::string& contentDir, bool verbose,
                                  std::ostream& err) {
  auto bank = std::make_shared<SoundBank>(contentDir);
  std::string why;
  if (auto audio = makeSdlAudioBackend(bank, &why)) {
    engine.audio().setBackend(std::move(audio));
    // Only asked for: a player has no use for it at every start.
    if (verbose) err << "frostline: sound on\n";
    return std::make_unique<SdlSound>(std::move(bank));
  }
  err << "frostline: " << (why.empty() ? "no sound device" : why) << "; playing silently\n";
  // A null bank makes frameShown() do nothing, so the caller needs no separate silent case.
  return std::make_unique<SdlSound>(nullptr);
}

}  // namespace fl::app
