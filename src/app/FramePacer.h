#pragma once
// The windowed loop's clock: the logic runs 240 frames per second of real time and pictures
// are shown at the display's refresh rate, not once per logic frame. Where the renderer's
// vsync really waits for the display, presenting paces the pictures by itself; where it does
// not (a software renderer, a virtual display), a timer sleeps until the next one is due. The
// first pictures tell which: vsync that returns much faster than the refresh period is not
// trusted.
//
//   FramePacer pacer(window->refreshRate(), window->vsyncOffered());
//   while (running) {
//     poll input;
//     for (int n = pacer.logicFramesDue(); n > 0; --n) engine.runFrame();
//     window->present(scene);
//     pacer.presented();
//     pacer.waitForNextPicture();
//   }
#include <chrono>
#include <string>

namespace bh {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer(double refreshHz, bool vsyncOffered, Clock::time_point now = Clock::now());

  // Logic frames owed since the last call, at most kCatchUp: after a stall the game catches up
  // a tenth of a second instead of racing.
  int logicFramesDue(Clock::time_point now = Clock::now());
  // After a present; measures whether vsync paces the pictures. True once, when that is
  // settled (the loop may say so in the log).
  bool presented(Clock::time_point now = Clock::now());
  // When the timer paces: the time the next picture is due (now, when vsync paces).
  Clock::time_point nextPictureDue(Clock::time_point now = Clock::now()) const;
  void waitForNextPicture();
  // Starts the logic clock afresh (after a scene load, whose time is not made up for).
  void restart(Clock::time_point now = Clock::now());

  bool vsyncPaces() const { return vsyncPaces_; }
  // "pictures at 60 Hz, paced by vsync" (or "by a timer").
  std::string describe() const;
  double refreshHz() const { return refreshHz_; }

  static constexpr int kCatchUp = 24;
  static constexpr int kProbePictures = 30;  // pictures measured before vsync is trusted

 private:
  double refreshHz_;
  Clock::duration period_;
  bool vsyncPaces_;
  bool settled_;        // whether vsync paces is known
  bool told_ = false;
  int probed_ = 0;
  Clock::time_point probeStart_{};
  Clock::time_point lastLogic_;
  double owed_ = 0;
  Clock::time_point nextPicture_;
};

}  // namespace bh
