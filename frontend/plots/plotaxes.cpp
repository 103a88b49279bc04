#include "frontend/plots/plotaxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnova::plots {

namespace {

// The step of 1, 2 or 5 times a power of ten nearest above span / wanted.
double niceStep(double width, int wanted) {
    const double rough = width / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) return factor * power;
    return 10 * power;
}

double mapped(double value, bool logarithmic) {
    if (!logarithmic) return value;
    return std::log10(std::max(value, std::numeric_limits<double>::min()));
}

}  // namespace

std::vector<double> niceTicks(Span span, int wanted) {
    if (!(span.high > span.low)) return {span.low};
    if (!std::isfinite(span.high - span.low)) return {};  // beyond any caption's reach
    const double step = niceStep(span.high - span.low, wanted);
    const double first = std::ceil(span.low / step - 1e-9);
    // Past 2^52 steps from zero a step is below the spacing of the numbers themselves.
    if (std::fabs(first) >= 0x1p52 || std::fabs(span.high / step) >= 0x1p52) return {};
    std::vector<double> ticks;
    // Counting steps, not adding them, keeps every tick on the grid.
    for (double i = first; i * step <= span.high + step * 1e-9; ++i) ticks.push_back(i * step);
    return ticks;
}

std::vector<double> decadeTicks(Span span) {
    auto ticksAt = [span](std::initializer_list<double> factors) {
        std::vector<double> ticks;
        if (!(span.low > 0 && span.high > span.low)) return ticks;
        for (double e = std::floor(std::log10(span.low)); e <= std::ceil(std::log10(span.high));
             ++e) {
            for (double f : factors) {
                const double tick = f * std::pow(10.0, e);
                if (tick >= span.low * (1 - 1e-9) && tick <= span.high * (1 + 1e-9))
                    ticks.push_back(tick);
            }
        }
        return ticks;
    };
    std::vector<double> ticks = ticksAt({1});
    // Two decades leave most of the axis without a caption.
    if (ticks.size() < 3) ticks = ticksAt({1, 2, 5});
    return ticks.size() >= 2 ? ticks : niceTicks(span);
}

QString tickCaption(double value, double step) {
    if (value == 0 || (step > 0 && std::abs(value) < step * 1e-6)) return "0";
    return QString::number(value, 'g', 6);
}

double AxisMap::toPixel(double value) const {
    const double low = mapped(span.low, logarithmic), high = mapped(span.high, logarithmic);
    double v = logarithmic && value <= 0 ? low : mapped(value, logarithmic);
    if (high == low) return (from + to) / 2;
    // A span across most of the double range has no width that a double holds;
    // halves of its ends do.
    const double fraction = std::isfinite(high - low) ? (v - low) / (high - low)
                                                      : (v / 2 - low / 2) / (high / 2 - low / 2);
    return from + fraction * (to - from);
}

double AxisMap::toValue(double pixel) const {
    const double low = mapped(span.low, logarithmic), high = mapped(span.high, logarithmic);
    const double v = to == from ? low : low + (pixel - from) / (to - from) * (high - low);
    return logarithmic ? std::pow(10.0, v) : v;
}

DataRect dataRectOf(const AxisMap& x, const AxisMap& y, const QRectF& pixels, const QRectF& area) {
    const QRectF clipped = pixels.normalized().intersected(area);
    auto spanOf = [](const AxisMap& axis, double a, double b) {
        Span span{std::min(axis.toValue(a), axis.toValue(b)),
                  std::max(axis.toValue(a), axis.toValue(b))};
        const double least = std::abs(axis.span.high - axis.span.low) * 1e-6;
        if (span.high - span.low < least) span.high = span.low + least;
        return span;
    };
    return {spanOf(x, clipped.left(), clipped.right()), spanOf(y, clipped.bottom(), clipped.top())};
}

}  // namespace tarnova::plots
