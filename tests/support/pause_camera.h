// A backend that passes everything on to another and keeps a copy of the screen at pauses, so a
// test can see what is shown between key waits (a spinner's steps, a pause after an answer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/video.h"

namespace testing_support {

class PauseCamera final : public platform::Backend {
 public:
  // pause_ms: the pause length to take pictures at, 0 for every pause.
  explicit PauseCamera(platform::Backend& inner, int pause_ms = 0)
      : shoot_at(pause_ms), inner_(inner) {}
  bool OpenGraphics(std::string& e) override { return inner_.OpenGraphics(e); }
  void CloseGraphics() override { inner_.CloseGraphics(); }
  bool OpenTextScreen(std::string& e) override { return inner_.OpenTextScreen(e); }
  void CloseTextScreen() override { inner_.CloseTextScreen(); }
  bool KeyPressed() override { return inner_.KeyPressed(); }
  platform::DosKey ReadKey() override { return inner_.ReadKey(); }
  bool PollKey(int ms) override { return inner_.PollKey(ms); }
  void SetTone(int hz) override { inner_.SetTone(hz); }
  void Delay(int ms) override {
    pauses.push_back(ms);
    if (ms == shoot_at || shoot_at == 0) {
      const auto& s = platform::Screen();
      shots.emplace_back(s.begin(), s.end());
    }
    inner_.Delay(ms);
  }
  std::uint64_t Ticks() override { return inner_.Ticks(); }
  std::uint32_t ClockSeed() override { return inner_.ClockSeed(); }
  void Finish(int code) override { inner_.Finish(code); }

  int shoot_at;
  std::vector<int> pauses;
  std::vector<std::vector<std::uint8_t>> shots;  // the screen, a byte a pixel

 private:
  platform::Backend& inner_;
};

}  // namespace testing_support
