#pragma once

#include <mutex>
#include <unordered_set>

namespace vantor {

// The live objects of one class of this library, by address. A foreign object may
// answer a query for our class identifier with any pointer it likes; only an
// address listed here is taken for one of ours.
template <class T>
class OwnObjects {
 public:
  static void Add(const T* object) {
    std::lock_guard lock(mutex_);
    live_.insert(static_cast<const void*>(object));
  }
  static void Remove(const T* object) {
    std::lock_guard lock(mutex_);
    live_.erase(static_cast<const void*>(object));
  }
  static bool Contains(const void* address) {
    std::lock_guard lock(mutex_);
    return live_.count(address) != 0;
  }

 private:
  static inline std::mutex mutex_;
  static inline std::unordered_set<const void*> live_;
};

}  // namespace vantor
