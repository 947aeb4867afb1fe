#pragma once
// Anything a tween can move: clips (position, scale, alpha) and sound playbacks (volume).

namespace platform {

enum class Prop { X, Y, ScaleX, ScaleY, Alpha, Volume };

class Animatable {
 public:
  virtual ~Animatable() = default;
  virtual double get(Prop prop) const = 0;
  virtual void set(Prop prop, double value) = 0;
};

}  // namespace platform
