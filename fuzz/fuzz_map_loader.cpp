// Feeds arbitrary bytes to the Tiled map parser and builds what it accepts.

#include <cstddef>
#include <cstdint>

#include "engine/data/TiledMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::fuzz::Fixture& fixture = engine::fuzz::Fixture::Get();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fixture.Check(engine::ParseTiledMap(text, fixture.Options("fuzz.tmj")), "fuzz.tmj");
  return 0;
}
