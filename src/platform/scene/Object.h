// Base of everything a Ref can point at: objects and components. Holds the liveness token
// that handles watch, so a handle reads as empty the moment its target is destroyed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace rl {

// Thrown by checked access to data that is missing at run time (an empty reference, an index
// beyond a list). The scene catches it around every component call and routine step, reports
// one line naming the component and the operation, and stops that operation.
class DataFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> AliveToken() const { return alive_; }
    // False once destroyed (even while the memory is still held until the end of the frame).
    bool IsAlive() const { return alive_ != nullptr; }

protected:
    void MarkDestroyed() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace rl
