#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// A behaviour attached to a game object. The engine calls the virtual functions at fixed
// moments of the frame:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   whenever the component becomes enabled on an active object
//   Start      once, before the first FixedUpdate/Update it receives
//   FixedUpdate, Update, LateUpdate   every fixed step / frame while enabled and active
//   OnDisable  when it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it is destroyed, if Awake ran
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabledSelf_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return running_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines started here stop when this component's object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  RoutineId StartRoutine(std::string name, Routine routine);
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Engine;

  // Brings the engine's view of this component (awake, enabled, registered for updates) in
  // line with its flags and its object's active state.
  void Sync();

  GameObject* gameObject_ = nullptr;
  bool enabledSelf_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  std::size_t updateSlot_ = SIZE_MAX;
};

}  // namespace engine
