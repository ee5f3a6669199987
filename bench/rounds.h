#pragma once

#include <functional>
#include <vector>

// Timing several ways of doing the same job on a shared, noisy machine: each
// round runs every contestant once, in turn, so that a busy spell hits all of
// them alike, and the report gives the fastest round (what the code can do)
// beside the median (what a run is likely to take).

struct Contestant {
    const char *name;
    std::function<void()> run;
    std::vector<double> seconds;
};

// `beforeEach` runs untimed before every timed run, `afterEach` untimed after it.
void RunInterleaved(std::vector<Contestant> &contestants, int rounds, const std::function<void()> &beforeEach,
                    const std::function<void(const Contestant &)> &afterEach = {});

double Fastest(const std::vector<double> &seconds);
double Median(std::vector<double> seconds);

// One line per contestant: MB/s and the time ratio to the first contestant,
// for the fastest and the median round.
void PrintTable(const std::vector<Contestant> &contestants, double bytes, const char *ratioTo);
