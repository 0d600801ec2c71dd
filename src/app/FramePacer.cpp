#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/Time.h"

namespace bh {

FramePacer::FramePacer(double refreshHz, bool vsyncOffered, Clock::time_point now)
    : refreshHz_(refreshHz >= 20 && refreshHz <= 1000 ? refreshHz : 60.0),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz_))),
      vsyncPaces_(vsyncOffered),
      settled_(!vsyncOffered),
      lastLogic_(now),
      nextPicture_(now) {}

int FramePacer::logicFramesDue(Clock::time_point now) {
  owed_ += std::chrono::duration<double>(now - lastLogic_).count() * Time::kFrameRate;
  lastLogic_ = now;
  owed_ = std::min(owed_, double(kCatchUp));
  const int due = static_cast<int>(owed_);
  owed_ -= due;
  return due;
}

bool FramePacer::presented(Clock::time_point now) {
  if (!settled_) {
    if (probed_ == 0) probeStart_ = now;
    if (++probed_ == kProbePictures) {
      settled_ = true;
      // Pictures that came faster than two a refresh period were not waiting for the display.
      if (now - probeStart_ < period_ * (kProbePictures - 1) / 2) {
        vsyncPaces_ = false;
        nextPicture_ = now;  // the next one period from now
      }
    }
  }
  if (!vsyncPaces_) {
    // The timer's schedule: one picture a period; a picture more than a period late starts
    // the schedule again from itself rather than rushing the next one out.
    nextPicture_ += period_;
    if (nextPicture_ < now) nextPicture_ = now + period_;
  }
  if (!settled_ || told_) return false;
  told_ = true;
  return true;
}

std::string FramePacer::describe() const {
  return "pictures at " + std::to_string(int(refreshHz_ + 0.5)) + " Hz, paced by " + (vsyncPaces_ ? "vsync" : "a timer");
}

FramePacer::Clock::time_point FramePacer::nextPictureDue(Clock::time_point now) const {
  return vsyncPaces_ ? now : std::max(now, nextPicture_);
}

void FramePacer::waitForNextPicture() {
  const auto now = Clock::now();
  const auto due = nextPictureDue(now);
  if (due > now) std::this_thread::sleep_until(due);
}

void FramePacer::restart(Clock::time_point now) {
  lastLogic_ = now;
  owed_ = 0;
}

}  // namespace bh
