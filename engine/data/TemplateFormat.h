#pragma once

#include <string_view>

#include "engine/data/ObjectData.h"

namespace engine {

// Object templates and scenes written as JSON (docs/content-formats.md). A template file is
// one object; a scene file is {"objects": [...]}, its root objects. An object is
//   {"name": "Bomb", "layer": "Trap", "active": true,
//    "transform": {"position": [x, y(, z)], "rotation": degrees, "scale": [x, y]},
//    "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}}],
//    "children": [ ... ]}
// or a reference {"template": "Traps/Bomb", ...} whose other keys apply on top of the template.
// Among a reference's children, {"override": "Fuse/Spark", ...} applies its keys on top of the
// object at that path the template built, instead of adding a child.
// Component types and fields are looked up by name in the registry and the values converted
// to the field's type; layers are looked up by name in engine::Layers.
DataResult ParseTemplate(std::string_view text, const ParseOptions& options);
DataResult ParseScene(std::string_view text, const ParseOptions& options);

}  // namespace engine
