/*
 * Places objects in a tree of local positions, rotations and scales, and derives world values by
 * walking the parent_ links on each call, with no cached matrices. The world setters convert a
 * value through the parent and end in MoveLocal, which also drops the step origin. The blended
 * functions repeat the same walk with placements interpolated between step origin and current
 * state, for drawing. SetParent relinks the tree and, on request, recomputes the local values so
 * that the object stays in place.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;

// Zero counts as positive, so a parent scaled to 0 does not cancel the rotations below it.
float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }
}  // namespace

// Scales first, then rotates, then translates. With translation (5, 0), 90 degrees and scale (2,
// 1), the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Affine2D Affine2D::FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale) {
  const float radians = rotationDegrees * DEG_TO_RAD;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, translation.x, translation.y};
}

// The product applies r first and this matrix second, which is why parents are multiplied on the
// left.
Affine2D Affine2D::operator*(const Affine2D& r) const {
  return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
          b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

Affine2D Affine2D::Inverse() const {
  const float det = Determinant();
  // A scale of 0 on either axis has no inverse; the identity is returned instead of dividing by
  // zero.
  if (det == 0.0f) return {};
  const float inv = 1.0f / det;
  const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
  // The offset is negated and passed through the inverted linear part: with scale 2 and tx 6, ia
  // is 0.5 and the new tx is -3, so 6 maps back to 0.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Transform::LocalToWorld() const {
  Affine2D matrix = LocalMatrix();
  for (const Transform* at = parent_; at != nullptr; at = at->parent_) matrix = at->LocalMatrix() * matrix;
  return matrix;
}

Vec3 Transform::Position() const {
  const Affine2D matrix = LocalToWorld();
  float z = 0.0f;
  // Depth simply adds up along the ancestors; their rotation and scale do not affect it.
  for (const Transform* at = this; at != nullptr; at = at->parent_) z += at->localPosition_.z;
  return {matrix.tx, matrix.ty, z};
}

Vec3 Transform::LocalPositionFor(Vec3 position) const {
  if (parent_ == nullptr) return position;
  // Under a parent whose matrix cannot be inverted, the world x and y come through unchanged as
  // local ones.
  const Vec2 local = parent_->LocalToWorld().Inverse().Apply(position.XY());
  return {local.x, local.y, position.z - parent_->Position().z};
}

void Transform::SetPosition(Vec3 position) { SetLocalPosition(LocalPositionFor(position)); }

// A mirrored ancestor (negative determinant) turns the rotations below it the other way.
float Transform::Rotation() const {
  if (parent_ == nullptr) return localRotation_;
  // With a parent at 30 degrees mirrored by scale (-1, 1), a local rotation of 10 gives 30 - 10 =
  // 20.
  return parent_->Rotation() + Sign(parent_->LocalToWorld().Determinant()) * localRotation_;
}

void Transform::SetRotation(float degrees) {
  if (parent_ == nullptr) {
    SetLocalRotation(degrees);
    return;
  }
  // Solves Rotation for the local angle; the sign is its own inverse. In the same example, world
  // 20 gives (20 - 30) * -1 = 10.
  SetLocalRotation((degrees - parent_->Rotation()) * Sign(parent_->LocalToWorld().Determinant()));
}

void Transform::MoveLocal(Vec3 position, float degrees) {
  // Writing the same values again keeps the origin. A real change drops it, so SetStepOrigin has
  // to come after the move it describes.
  if (position != localPosition_ || degrees != localRotation_) originStep_ = -1;
  localPosition_ = position;
  localRotation_ = degrees;
}

// ---------------------------------------------------------------------------------------
// Presentation

float Transform::StepBlend() const { return gameObject_.GetEngine().GetClock().stepBlend; }

void Transform::SetStepOrigin(Vec3 localPosition, float localRotation) {
  originPosition_ = localPosition;
  originRotation_ = localRotation;
  // Tagging the origin with the step count lets it expire by itself when the next step is counted,
  // with no pass to clear old origins.
  originStep_ = gameObject_.GetEngine().GetClock().fixedStepCount;
}

bool Transform::HasStepOrigin() const {
  return originStep_ >= 0 && originStep_ == gameObject_.GetEngine().GetClock().fixedStepCount;
}

// std::lerp gives either end exactly, so a blend of 1 (or an origin where the object already
// is) draws exactly the current placement.
Vec3 Transform::BlendedLocalPosition(float blend) const {
  if (!HasStepOrigin()) return localPosition_;
  return {std::lerp(originPosition_.x, localPosition_.x, blend), std::lerp(originPosition_.y, localPosition_.y, blend),
          std::lerp(originPosition_.z, localPosition_.z, blend)};
}

Affine2D Transform::BlendedLocalMatrix(float blend) const {
  if (!HasStepOrigin()) return LocalMatrix();
  // Scale has no origin, so the current one is used. Rotation 10 at the origin and 20 now is drawn
  // as 12.5 at blend 0.25.
  return Affine2D::FromTRS(BlendedLocalPosition(blend).XY(), std::lerp(originRotation_, localRotation_, blend),
                           localScale_);
}

Affine2D Transform::BlendedLocalToWorld(float blend) const {
  Affine2D matrix = BlendedLocalMatrix(blend);
  // Each ancestor blends from its own origin; one without an origin contributes its current
  // placement.
  for (const Transform* at = parent_; at != nullptr; at = at->parent_) matrix = at->BlendedLocalMatrix(blend) * matrix;
  return matrix;
}

Vec3 Transform::BlendedPosition(float blend) const {
  const Affine2D matrix = BlendedLocalToWorld(blend);
  float z = 0.0f;
  for (const Transform* at = this; at != nullptr; at = at->parent_) z += at->BlendedLocalPosition(blend).z;
  return {matrix.tx, matrix.ty, z};
}

Affine2D Transform::DrawnLocalToWorld() const { return BlendedLocalToWorld(StepBlend()); }
Vec3 Transform::DrawnPosition() const { return BlendedPosition(StepBlend()); }

// Multiplies scales axis by axis and ignores rotations in between, so it is approximate below a
// rotated child of an unevenly scaled parent.
Vec2 Transform::LossyScale() const {
  Vec2 scale = localScale_;
  for (const Transform* at = parent_; at != nullptr; at = at->parent_) {
    scale = {scale.x * at->localScale_.x, scale.y * at->localScale_.y};
  }
  return scale;
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  // Rotation only, as a direction ignores scale.
  const float radians = Rotation() * DEG_TO_RAD;
  // Mirroring does not flip the result either: at rotation 0 with scale (-1, 1), Right is still
  // (1, 0).
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  return {cosine * local.x - sine * local.y, sine * local.x + cosine * local.y};
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at the object itself, so a transform counts as its own child; SetParent relies on this
  // to refuse itself as parent.
  for (const Transform* at = this; at != nullptr; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* at = this;
  while (at->parent_ != nullptr) at = at->parent_;
  return *at;
}

std::size_t Transform::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.push_back(this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      // The first sibling with the name wins and there is no backtracking: if two children are
      // called "Panel", "Panel/Content" is searched only in the first.
      if (child->gameObject_.Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path matches nothing, rather than this object.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Nothing changes in this case, neither sibling order nor step origin.
  if (parent == parent_) return true;
  // A cycle would make every walk up the parent_ links endless.
  if (parent != nullptr && parent->IsChildOf(*this)) return false;
  // World values must be read before detaching, while the old ancestors still determine them.
  const Vec3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vec2 worldScale = LossyScale();
  originStep_ = -1;  // the origin was relative to the old parent

  DetachFromParent();
  if (parent != nullptr) {
    parent_ = parent;
    // The object becomes the last sibling. With a null parent this block is skipped and its scene
    // stays as it was.
    parent->children_.push_back(this);
    // A child lives in the scene of its parent.
    gameObject_.scene_ = parent->gameObject_.scene_;
  }
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    if (parent_ != nullptr) {
      const Vec2 parentScale = parent_->LossyScale();
      // World scale 3 under a parent scale of 2 becomes 1.5 locally; where the parent scale is 0,
      // the world value is stored undivided.
      localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                     parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y};
    } else {
      localScale_ = worldScale;
    }
  }
  // Comes last, when links, scene and placement are already in their new state.
  gameObject_.SyncHierarchy();
  return true;
}

}  // namespace engine
