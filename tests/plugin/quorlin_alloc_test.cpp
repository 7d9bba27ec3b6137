// The audio path allocates nothing: this executable replaces the global allocation
// functions with counting ones and renders blocks through the host library's render call.
#include "PlugHost.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Both atomics are constant-initialised, so they are ready when operator new is called by static
// constructors before main.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// malloc(0) may return null, so a zero size asks for one byte; null then means failure, which
// operator new must report by throwing.
void* CountedAllocation(std::size_t size)
{
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment)
{
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 100
  // bytes at alignment 64 become 128.
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

// Counts the allocations made while it lives.
class AllocationCount
{
public:
  // The count is cleared before counting starts. The state is global, so two of these must not
  // overlap: the second would wipe the first one's count and stop it on leaving.
  AllocationCount()
  {
    allocations.store(0);
    counting.store(true);
  }
  ~AllocationCount() { counting.store(false); }
  long Count() const { return allocations.load(); }
};
}  // namespace

// Replacements must stand at global scope. The default nothrow forms call these, so they are
// counted too; direct malloc calls are not.
void* operator new(std::size_t size)
{
  return CountedAllocation(size);
}
void* operator new[](std::size_t size)
{
  return CountedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
  return CountedAlignedAllocation(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
  return CountedAlignedAllocation(size, alignment);
}
// Memory from malloc and from aligned_alloc both goes back through free, so the delete forms need
// no distinction.
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
  std::free(p);
}

namespace
{

using signals::Negated;
using signals::Sine;

class RenderAllocations : public PlugHost
{};

// Proves that the counter works; without it, a count of zero in the next test could mean that the
// replacements were not in use.
TEST_F(RenderAllocations, CounterSeesAnAllocation)
{
  long counted = 0;
  {
    AllocationCount count;
    // The volatile pointer keeps the compiler from removing the new and delete pair, which it is
    // otherwise allowed to do.
    int* volatile made = new int(1);
    delete made;
    counted = count.Count();
  }
  EXPECT_EQ(counted, 1);
}

TEST_F(RenderAllocations, BlocksOfBothModesAllocateNothing)
{
  const int32_t instance = Create(48000, 512);
  const int frames = 48000;
  const std::vector<double> x = Sine(frames, 220.0, 48000.0);
  const std::vector<double> y = Sine(frames, 331.0, 48000.0);
  const StereoFloat loud = ToFloat(x, y);
  const StereoFloat antiphase = ToFloat(x, Negated(x));
  const StereoFloat silence{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
  StereoFloat out{std::vector<float>(frames), std::vector<float>(frames)};
  Render(instance, loud, 512);  // the first blocks, outside the count

  for (double mode : {1.0, 0.0})
  {
    SetPlugParam(instance, Quorlin::kSonificationType, mode);
    long counted = 0;
    // Failures are tallied in an int and checked after the counter is gone, because a test
    // assertion may itself allocate.
    int failed = 0;
    {
      AllocationCount count;
      for (const StereoFloat* in : {&loud, &antiphase, &silence, &loud})
      {
        // Blocks of every size up to the largest, and with one channel connected.
        int at = 0;
        // The sizes run 1, 38, 75 and so on up to 519, then wrap to 519 % 512 + 37 = 44. Values
        // above 512 are cut to 512 in the call while the position still moves on by n.
        for (int n = 1; at + n <= frames; at += n, n = n % 512 + 37)
        {
          float* inputs[2] = {const_cast<float*>(in->left.data()) + at, const_cast<float*>(in->right.data()) + at};
          float* outputs[2] = {out.left.data() + at, out.right.data() + at};
          // Sizes divisible by 5, such as 75, render a single channel.
          const int channels = (n % 5 == 0) ? 1 : 2;
          if (DigiRender(instance, inputs, outputs, std::min(n, 512), channels, channels) != DIGI_OK) ++failed;
        }
      }
      counted = count.Count();
    }
    EXPECT_EQ(counted, 0) << "mode " << mode;
    EXPECT_EQ(failed, 0);
  }
}

}  // namespace
