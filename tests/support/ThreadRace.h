#pragma once
// What thread tests wait on: the sides of a race, which wait for each other's rounds, and a
// count one thread raises and another waits for. A thread test waits for the condition it
// needs in this way, never for a duration, so the machine's schedule cannot change what it
// checks.
#include <atomic>
#include <condition_variable>
#include <mutex>

// The sides of a race, each on a thread of its own. A side that runs its rounds with Run
// goes on until it has made its minimum and every other side has made its own, so each
// side's rounds are made while every other side is still at work, whatever the schedule.
class ThreadRace
{
public:
  explicit ThreadRace(int sides) : sidesShort(sides) {}

  // Runs round(0), round(1), ... on the calling thread until this side has made at least
  // minimum (1 or more) rounds and every other side has made its own. Returns how many
  // rounds it made.
  template <typename Round>
  int Run(int minimum, Round&& round)
  {
    int rounds = 0;
    while (rounds < minimum || Going())
    {
      round(rounds);
      if (++rounds == minimum) Arrive();
    }
    return rounds;
  }

  // Runs exactly the given number of rounds (1 or more), which the other sides wait for.
  // For a side whose rounds make work for another side (a queue the other one drains):
  // going on until that side is done would make more work for it as long as it is slow.
  template <typename Round>
  void RunOnly(int rounds, Round&& round)
  {
    for (int i = 0; i < rounds; ++i) round(i);
    Arrive();
  }

  // For a side that counts its rounds itself: it has made its minimum. Once per side.
  void Arrive() { sidesShort.fetch_sub(1); }
  // True while some side has not yet made its minimum.
  bool Going() const { return sidesShort.load() > 0; }

private:
  std::atomic<int> sidesShort;
};

// A count that one thread raises and another waits for, such as "the writer has started".
class WaitableCount
{
public:
  void Add()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++count;
    }
    raised.notify_all();
  }

  void WaitFor(int atLeast)
  {
    std::unique_lock<std::mutex> lock(mutex);
    raised.wait(lock, [&] { return count >= atLeast; });
  }

private:
  std::mutex mutex;
  std::condition_variable raised;
  int count = 0;
};
