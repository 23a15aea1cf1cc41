#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/multiplayer/ValueConversion.h"

namespace platform::multiplayer {

struct MessageInfo;

// The values of one state update of one view. The owner writes them in order when the
// service asks (IsWriting); every other member reads them back in the same order.
class NetworkStream {
 public:
  NetworkStream() : writing_(true) {}                                                    // for writing
  explicit NetworkStream(const ValueArray& values) : writing_(false), read_(&values) {}  // for reading

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  template <class T>
  void SendNext(const T& value) {
    written_.push_back(ToValue(value));
  }

  // The next value, or null past the end.
  const Value& ReceiveNextValue() {
    static const Value none;
    return read_ != nullptr && next_ < read_->size() ? (*read_)[next_++] : none;
  }
  // Reads the next value into `out` when it has the expected type; false (and `out` left as
  // it was) otherwise. The position moves on either way.
  bool ReceiveNext(bool& out) { return Assign(AsBool(ReceiveNextValue()), out); }
  bool ReceiveNext(int& out) { return Assign(AsInt(ReceiveNextValue()), out); }
  bool ReceiveNext(float& out) { return Assign(AsFloat(ReceiveNextValue()), out); }
  bool ReceiveNext(std::string& out) { return Assign(AsString(ReceiveNextValue()), out); }
  bool ReceiveNext(engine::Vec2& out) { return Assign(AsVec2(ReceiveNextValue()), out); }
  bool ReceiveNext(engine::Vec3& out) { return Assign(AsVec3(ReceiveNextValue()), out); }

  std::size_t Count() const { return writing_ ? written_.size() : (read_ != nullptr ? read_->size() : 0); }
  ValueArray TakeWritten() { return std::move(written_); }

 private:
  template <class T>
  static bool Assign(std::optional<T> value, T& out) {
    if (!value) return false;
    out = std::move(*value);
    return true;
  }

  bool writing_;
  ValueArray written_;
  const ValueArray* read_ = nullptr;
  std::size_t next_ = 0;
};

// A component whose state travels with its view: the service calls OnSerializeView on every
// observer of a view it owns at the serialization rate (writing), and on the other members'
// copies when the update arrives (reading; info.SentServerTime tells when it was sent).
// Observers are the components on the view's object that implement this interface, in
// component order.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(NetworkStream& stream, const MessageInfo& info) = 0;
};

}  // namespace platform::multiplayer
