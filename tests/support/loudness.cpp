/*
 * Gives a clip's loud level in decibels relative to 32767: the 95th percentile of the RMS over
 * overlapping windows of interleaved stereo samples.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>

double LoudLevelDb(const std::vector<int16_t>& stereo) {
    const int frames = static_cast<int>(stereo.size() / 2);
    const int window = 2205, hop = 441;
    std::vector<double> sums(static_cast<size_t>(frames) + 1, 0.0);
    for (int i = 0; i < frames; i++) {
        const double l = stereo[2 * i], r = stereo[2 * i + 1];
        // Running totals, so that a window's energy is one subtraction however long it is.
        sums[i + 1] = sums[i] + (l * l + r * r) / 2;
    }
    std::vector<double> rms;
    // The first window is taken even from a short or empty clip, so rms has at least one entry to
    // rank.
    for (int start = 0; start == 0 || start + window <= frames; start += hop) {
        const int end = std::min(frames, start + window);
        rms.push_back(std::sqrt((sums[end] - sums[start]) / std::max(1, end - start)));
    }
    std::sort(rms.begin(), rms.end());
    // Linear interpolation between ranks, as percentiles usually are taken.
    const double rank = 0.95 * (rms.size() - 1);
    const size_t below = static_cast<size_t>(rank);
    const size_t above = std::min(below + 1, rms.size() - 1);
    const double value = rms[below] + (rms[above] - rms[below]) * (rank - below);
    // The floor keeps silence finite, at about -150 dB.
    return 20 * std::log10(std::max(value, 1e-3) / 32767.0);
}
