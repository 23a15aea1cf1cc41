#include "engine/data/ObjectData.h"

#include <typeindex>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Template builders may instantiate other templates in code; this bounds the nesting of builds
// that data cannot see while parsing (a code template instantiating the data template that
// holds it).
constexpr int MAX_BUILD_NESTING = 32;
int buildNesting = 0;

struct NestingGuard {
  NestingGuard() { ++buildNesting; }
  ~NestingGuard() { --buildNesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

Component* FindOfType(GameObject& object, const ComponentType& type) {
  for (const auto& component : object.Components()) {
    const Component& candidate = *component;
    if (std::type_index(typeid(candidate)) == type.type) return component.get();
  }
  return nullptr;
}

class Builder {
 public:
  Builder(Engine& engine, const ComponentRegistry& components) : engine_(engine), components_(components) {}

  // Builds `data` under `parent`; `built` receives the object made for it even when something
  // below it failed, so the caller can take the partial tree out of the game.
  bool Build(const ObjectData& data, Transform* parent, GameObject*& built) {
    built = nullptr;
    GameObject* object = nullptr;
    if (!data.templatePath.empty()) {
      if (buildNesting >= MAX_BUILD_NESTING) {
        return Fail(data, "template '" + data.templatePath + "' is nested more than " +
                              std::to_string(MAX_BUILD_NESTING) + " deep while building");
      }
      NestingGuard guard;
      const TemplateBuilder* builder = engine_.Templates().Find(data.templatePath);
      if (builder == nullptr) return Fail(data, "template '" + data.templatePath + "' is no longer known");
      int errorsLogged = 0;
      {
        ScopedLogSink counter([&errorsLogged](const LogRecord& record) {
          if (record.level == LogLevel::Error) ++errorsLogged;
        });
        object = (*builder)(engine_);
      }
      if (object == nullptr) {
        // A builder that failed with its own message has said enough.
        return errorsLogged > 0 ? false : Fail(data, "template '" + data.templatePath + "' built no object");
      }
      if (parent != nullptr) object->transform().SetParent(parent, false);
    } else if (!data.overridePath.empty()) {
      Transform* found = parent != nullptr ? parent->Find(data.overridePath) : nullptr;
      if (found == nullptr)
        return Fail(data, "field 'override': the template built no child '" + data.overridePath + "'");
      object = &found->gameObject();
    } else {
      object = engine_.CreateObject(data.name.value_or(std::string()), parent);
    }
    built = object;
    if (data.name) object->SetName(*data.name);
    if (data.layer) object->SetLayer(*data.layer);
    if (data.position) object->transform().SetLocalPosition(*data.position);
    if (data.rotation) object->transform().SetLocalRotation(*data.rotation);
    if (data.scale) object->transform().SetLocalScale(*data.scale);
    if (data.active) object->SetActive(*data.active);

    for (const ComponentData& componentData : data.components) {
      const ComponentType* type = components_.Find(componentData.type);
      if (type == nullptr) return Fail(data, "component '" + componentData.type + "' is no longer registered");
      const bool madeElsewhere = !data.templatePath.empty() || !data.overridePath.empty();
      Component* component = madeElsewhere ? FindOfType(*object, *type) : nullptr;
      if (component == nullptr) component = object->AddComponent(type->create());
      for (const auto& [field, value] : componentData.fields) {
        std::string error;
        if (!components_.SetField(*component, field, value, &error)) {
          return Fail(data, "field '" + componentData.type + "." + field + "': " + error);
        }
      }
    }
    for (const ObjectData& child : data.children) {
      GameObject* builtChild = nullptr;
      if (!Build(child, &object->transform(), builtChild)) {
        // A nested template's root that was made but not yet attached goes with this tree.
        if (builtChild != nullptr && builtChild->transform().Parent() == nullptr) {
          builtChild->transform().SetParent(&object->transform(), false);
        }
        return false;
      }
    }
    return true;
  }

 private:
  static bool Fail(const ObjectData& data, const std::string& problem) {
    Log::Error(data.origin + ": " + problem);
    return false;
  }

  Engine& engine_;
  const ComponentRegistry& components_;
};

}  // namespace

GameObject* BuildObject(Engine& engine, const ObjectData& data, Transform* parent,
                        const ComponentRegistry* components) {
  Builder builder(engine, components != nullptr ? *components : ComponentRegistry::Global());
  engine.BeginConstruction();
  GameObject* root = nullptr;
  const bool ok = builder.Build(data, parent, root);
  if (!ok && root != nullptr) {
    // Inactive before the construction group ends, so no Awake runs on the partial tree.
    root->SetActive(false);
    engine.Destroy(root);
  }
  engine.EndConstruction();
  return ok ? root : nullptr;
}

}  // namespace engine
