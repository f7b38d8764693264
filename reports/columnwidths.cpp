#include "columnwidths.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace {

// `base` widths plus the spare room shared in proportion to `weights` (or evenly when every weight
// is 0); the last column takes what rounding leaves.
std::vector<int> Share(const std::vector<int>& base, const std::vector<double>& weights, int available)
{
    const double baseSum = std::accumulate(base.begin(), base.end(), 0.0);
    const double weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
    const double spare = available - baseSum;
    std::vector<int> widths(base.size());
    int given = 0;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const double share = weightSum > 0 ? weights[i] / weightSum : 1.0 / static_cast<double>(base.size());
        widths[i] = static_cast<int>(base[i] + spare * share);
        given += widths[i];
    }
    widths.back() += available - given;
    return widths;
}

// The widest give way: every column keeps `widths` up to one cap, chosen so that they add up to
// `available`; the last column takes what rounding leaves.
std::vector<int> CapWidest(const std::vector<int>& widths, int available)
{
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    double cap = 0;
    double below = 0; // the widths under the cap, kept whole
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        cap = (available - below) / static_cast<double>(sorted.size() - i);
        if (cap <= sorted[i])
            break;
        below += sorted[i];
    }
    std::vector<int> capped;
    int given = 0;
    for (int width : widths) {
        capped.push_back(std::min(width, static_cast<int>(cap)));
        given += capped.back();
    }
    capped.back() += available - given;
    return capped;
}

} // namespace

int NaturalWidth(const std::vector<ColumnNeed>& needs)
{
    return std::accumulate(needs.begin(), needs.end(), 0,
                           [](int sum, const ColumnNeed& need) { return sum + need.natural; });
}

std::vector<int> ShareColumnWidths(const std::vector<ColumnNeed>& needs, int available)
{
    if (needs.empty())
        return {};
    std::vector<int> natural, minimum;
    std::vector<double> naturalWeights, room;
    for (const ColumnNeed& need : needs) {
        natural.push_back(need.natural);
        minimum.push_back(need.minimum);
        naturalWeights.push_back(need.natural);
        room.push_back(need.natural - need.minimum);
    }
    if (NaturalWidth(needs) <= available)
        return Share(natural, naturalWeights, available);
    const int minimumSum = std::accumulate(minimum.begin(), minimum.end(), 0);
    if (minimumSum <= available)
        return Share(minimum, room, available);
    return CapWidest(minimum, available);
}
