#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Vector.h"

namespace engine {

class GameObject;

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Affine2D FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale);
  Affine2D operator*(const Affine2D& rhs) const;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

// Place of a game object in the hierarchy: a local position (z orders depth), a rotation
// about z in degrees and a 2D scale (a negative x mirrors) relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world position, rotation and
  // scale. Passing null makes it a root object. Refuses (returns false) to parent an object
  // under itself or one of its descendants.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t SiblingIndex() const;
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  // A child by path of names ("Panel/Content"), inactive children included; null if absent.
  Transform* Find(std::string_view path) const;

  // Every change of the local position or rotation, through any setter, drops the step
  // origin (see below).
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { MoveLocal(position, localRotation_); }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { MoveLocal(localPosition_, degrees); }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 scale) { localScale_ = scale; }

  Vec3 Position() const;
  void SetPosition(Vec3 position);
  // The local position that puts this object at `position` in the world.
  Vec3 LocalPositionFor(Vec3 position) const;
  float Rotation() const;
  void SetRotation(float degrees);
  Vec2 LossyScale() const;

  void Translate(Vec3 delta) { SetPosition(Position() + delta); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 Right() const { return TransformDirection({1.0f, 0.0f}); }
  Vec2 Up() const { return TransformDirection({0.0f, 1.0f}); }

  Affine2D LocalToWorld() const;
  Affine2D LocalMatrix() const { return Affine2D::FromTRS(localPosition_.XY(), localRotation_, localScale_); }

  // Presentation. Game code and physics read and write the placement above; the renderer
  // draws the object `blend` of the way from its step origin to it. A step origin is the local
  // position and rotation the object had before the current fixed step moved it (the physics
  // step records it for every body it moves); it holds until the next fixed step, and any other
  // move of the object (a teleport, a respawn, re-parenting) drops it, so such a move is drawn
  // at once instead of sliding. Without an origin the object is drawn where it is.
  void SetStepOrigin(Vec3 localPosition, float localRotation);
  bool HasStepOrigin() const;
  // The world placement `blend` (0: the step origin, 1: now) of the way between, each parent
  // blended the same way.
  Affine2D BlendedLocalToWorld(float blend) const;
  Vec3 BlendedPosition(float blend) const;
  // Where the renderer draws the object this frame: blended by the clock's step blend.
  Affine2D DrawnLocalToWorld() const;
  Vec3 DrawnPosition() const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void MoveLocal(Vec3 position, float degrees);
  Affine2D BlendedLocalMatrix(float blend) const;
  Vec3 BlendedLocalPosition(float blend) const;
  float StepBlend() const;

  GameObject& gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  Vec3 originPosition_;
  float originRotation_ = 0.0f;
  std::int64_t originStep_ = -1;  // the fixed step the origin belongs to; -1 for none
};

}  // namespace engine
