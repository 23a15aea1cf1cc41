// Feeds arbitrary bytes to the template and scene parsers and builds what they accept.

#include <cstddef>
#include <cstdint>

#include "engine/data/TemplateFormat.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::fuzz::Fixture& fixture = engine::fuzz::Fixture::Get();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fixture.Check(engine::ParseTemplate(text, fixture.Options("fuzz.json")), "fuzz.json");
  fixture.Check(engine::ParseScene(text, fixture.Options("scene.json")), "scene.json");
  return 0;
}
