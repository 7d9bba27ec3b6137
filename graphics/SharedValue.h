#pragma once
// A value that one thread writes while another reads it without a lock: every store and
// load is one whole atomic unit, so a reader sees the old or the new value, never a mix.
// A compound assignment is a load and a store, not one atomic step: it is for a
// thread that is the only writer at that moment.
#include <atomic>

template <class T>
class SharedValue
{
  static_assert(std::atomic<T>::is_always_lock_free, "shared values must not need a lock");

public:
  constexpr SharedValue(T initial = T()) : stored(initial) {}
  SharedValue(const SharedValue&) = delete;
  SharedValue& operator=(const SharedValue&) = delete;

  T Load() const { return stored.load(std::memory_order_acquire); }
  void Store(T v) { stored.store(v, std::memory_order_release); }

  operator T() const { return Load(); }
  SharedValue& operator=(T v)
  {
    Store(v);
    return *this;
  }
  SharedValue& operator+=(T d)
  {
    Store(Load() + d);
    return *this;
  }

private:
  std::atomic<T> stored;
};
