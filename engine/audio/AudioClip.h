#pragma once

#include <memory>
#include <string>

namespace engine {

// A piece of sound loaded by resource path. `length` is in seconds; 0 when the device could
// not tell (the silent device then treats a one-shot as over at once).
struct AudioClip {
  std::string path;
  float length = 0.0f;
  std::shared_ptr<void> deviceData;  // the device's decoded form, if any
};

}  // namespace engine
