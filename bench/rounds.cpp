/*
 * Times contestants in alternating rounds and prints their speeds. RunInterleaved fills each
 * contestant's seconds, which PrintTable then reads, so it must run first with at least one round.
 */
#include "rounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

void RunInterleaved(std::vector<Contestant> &contestants, int rounds, const std::function<void()> &beforeEach,
                    const std::function<void(const Contestant &)> &afterEach)
{
    for (int round = 0; round < rounds; ++round) {
        for (Contestant &contestant : contestants) {
            // An empty std::function throws when called, so both hooks are tested first.
            if (beforeEach)
                beforeEach();
            const auto start = std::chrono::steady_clock::now();
            contestant.run();
            const auto end = std::chrono::steady_clock::now();
            // Appended, so a second call adds its rounds to the earlier ones.
            contestant.seconds.push_back(std::chrono::duration<double>(end - start).count());
            if (afterEach)
                afterEach(contestant);
        }
    }
}

double Fastest(const std::vector<double> &seconds)
{
    return *std::min_element(seconds.begin(), seconds.end());
}

// Takes a copy, since sorting would disturb the caller's round order. With an even count it gives
// the upper middle: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void PrintTable(const std::vector<Contestant> &contestants, double bytes, const char *ratioTo)
{
    // The first contestant is the base and prints 1.00; a ratio of 2.00 means twice its time, not
    // twice its speed.
    const double fastestBase = Fastest(contestants.front().seconds);
    const double medianBase = Median(contestants.front().seconds);
    std::printf("  %-40s %-24s   %-24s\n", "", "  fastest round", "  median round");
    for (const Contestant &contestant : contestants) {
        const double fastest = Fastest(contestant.seconds);
        const double median = Median(contestant.seconds);
        std::printf("  %-40s %6.0f MB/s %5.2f x %s   %6.0f MB/s %5.2f x %s\n", contestant.name,
                    bytes / fastest / 1e6, fastest / fastestBase, ratioTo, bytes / median / 1e6,
                    median / medianBase, ratioTo);
    }
}
