#pragma once

#include <random>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// A hazard a match sets off at a chosen place: it is moved there and shown, its warning
// sprite (the child "Background") blinks, then it strikes, and it hides itself again. While
// hidden it is idle and may be picked for the next attack. The area it may be placed in lies
// between StartPostion and EndPosition (world units).
class SuddenAttack : public engine::Component {
 public:
  enum class Orientation { Horizontal = 0, Vertical = 1 };

  static constexpr int CYCLE = 5;                // the blink counter runs 0..CYCLE: six steps
  static constexpr float BLINK_INTERVAL = 0.2f;  // seconds between blink steps
  static constexpr float WARNING_ALPHA = 0.5f;   // the warning's alpha while lit
  static constexpr float STRIKE_DELAY = 0.5f;    // seconds from the last blink to the strike

  engine::Vec2 StartPostion;  // world units: one end of the area
  engine::Vec2 EndPosition;   // world units: the other end
  // Horizontal: a horizontal band placed at a random height; Vertical: a vertical band at a random x.
  Orientation orientation = Orientation::Horizontal;
  int index = 0;                                       // the attack's number in its map, given by the match
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the warning: the renderer of the child "Background"

  // Fetches the warning sprite; subclasses fetch their own parts too.
  void Awake() override;
  // Moves the attack to `position` (world units), shows it and runs its routine. An attack
  // that is already running gets a second routine; the first to finish hides it and ends both.
  // `arg` matters to the flame only.
  virtual void Operate(engine::Vec3 position, bool arg);

  // A place in the area: Vertical: (random x between the ends, own y, 0); Horizontal: (own x,
  // random y between the ends, 0). Uniform over the closed range.
  engine::Vec3 GetRandomPosition();

 protected:
  // The attack's own timed routine; its last step hides the object.
  virtual engine::Routine OperateRoutine(bool arg) = 0;

  // The common warning: six steps BLINK_INTERVAL apart, each lighting the warning when the
  // remembered alpha is 0 and darkening it otherwise.
  engine::Routine Blink();
  void SetWarningAlpha(float alpha);
  void Hide();

  // The data fields every attack has; each concrete attack's registration adds them.
  template <class T>
  static void AddCommonFields(engine::FieldList<T>& fields) {
    fields.Add("StartPostion", &SuddenAttack::StartPostion)
        .Add("EndPosition", &SuddenAttack::EndPosition)
        .Add("orientation", &SuddenAttack::orientation)
        .Add("index", &SuddenAttack::index);
  }

  float rememberedAlpha_ = 0.0f;  // the warning's alpha as the blink last set it

 private:
  float Uniform(float a, float b);
};

}  // namespace game
