/*
 * Draws a BalanceReport as one SVG string. Two rounded axes, levels on the left and defeats on the
 * right, are worked out first from the planets that had battles, and small functions then turn
 * values into pixels. SVG paints in document order, so the order of calls is the stacking order:
 * background, grid, bars, whiskers, then the lines with their markers. A report without battles
 * still gets its frame and axes, with a notice in place of the data.
 */
#include "simulate/balance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "procgen/paths.h"

namespace ember {

namespace {

constexpr double kWidth = 960, kHeight = 600;
// The plot area runs from x 90 to 870 and from y 130 to 505. Pixel y grows downwards, so kBottom
// is the larger number and value zero sits there.
constexpr double kLeft = 90, kRight = kWidth - 90, kTop = 130, kBottom = kHeight - 95;
constexpr const char* kPlayerColour = "#1f5fbf";
constexpr const char* kEnemyColour = "#d9622b";
constexpr const char* kDefeatColour = "#f0b4b4";
constexpr const char* kInk = "#222222";
constexpr const char* kGrid = "#e4e4e4";

// A fixed single decimal keeps the output the same for the same figures.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A round axis: a step of 1, 2 or 5 times a power of ten giving about five
// ticks, and the first multiple of it at or above `max`.
struct Axis {
  double step = 1;
  double top = 1;
};

// For a max of 37, raw is 7.4 and power 1; 1, 2 and 5 fall short, so the step is 10 and the top
// 40. A max of zero gives the default axis with top 1, which keeps the later division by top away
// from zero.
Axis RoundAxis(double max) {
  if (max <= 0) return {};
  const double raw = max / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (f * power >= raw) {
      step = f * power;
      break;
    }
  // A max of 2 would give a step of 0.5, and its labels, rounded to whole numbers, would repeat;
  // this raises it to 1.
  step = std::max(step, 1.0);  // whole levels and defeats only
  return {step, std::ceil(max / step) * step};
}

// Collects elements in `out` in call order. Strings go in as they are, so a caller must pass text
// that is already valid inside SVG, and `extra` must begin with a space.
struct Svg {
  std::string out;
  void Line(double x1, double y1, double x2, double y2, const char* colour, double width) {
    out += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) +
           "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\"/>\n";
  }
  void Rect(double x, double y, double w, double h, const char* fill) {
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
           "\" fill=\"" + fill + "\"/>\n";
  }
  void Text(double x, double y, const std::string& text, const char* anchor, int size, const char* colour = kInk,
            const std::string& extra = "") {
    out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
           std::to_string(size) + "\" fill=\"" + colour + "\"" + extra + ">" + text + "</text>\n";
  }
  void Circle(double x, double y, double r, const char* fill) {
    out += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\" fill=\"" + fill + "\"/>\n";
  }
  void Polyline(const std::vector<std::pair<double, double>>& points, const char* colour) {
    // A single point has no line to draw; drawSeries still marks it.
    if (points.size() < 2) return;
    out += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"3\" points=\"";
    for (size_t i = 0; i < points.size(); ++i) {
      if (i) out += ' ';
      out += Num(points[i].first) + "," + Num(points[i].second);
    }
    out += "\"/>\n";
  }
};

}  // namespace

std::string BalanceSvg(const BalanceReport& report) {
  const auto& planets = report.planets;
  const size_t count = planets.size();
  const double band = (kRight - kLeft) / double(count);
  // The middle of a planet's band. With ten planets a band would be 78 wide and the first centre
  // at 90 + 39 = 129.
  auto centre = [&](size_t i) { return kLeft + (double(i) + 0.5) * band; };

  double maxLevel = 0, maxDefeats = 0;
  bool anyBattle = false;
  for (const PlanetFigures& p : planets) {
    // anyBattle cannot be told from the maxima, since battles without a defeat leave maxDefeats at
    // zero.
    if (p.battles == 0) continue;
    anyBattle = true;
    maxLevel = std::max({maxLevel, double(p.enemyLevel.max), double(p.playerLevel.max)});
    maxDefeats = std::max(maxDefeats, double(p.defeats));
  }
  const Axis levels = RoundAxis(maxLevel);
  const Axis defeats = RoundAxis(maxDefeats);
  // Zero maps to kBottom and the axis top to kTop: level 20 on an axis up to 40 lands at 505 - 0.5
  // * 375 = 317.5.
  auto levelY = [&](double v) { return kBottom - v / levels.top * (kBottom - kTop); };
  auto defeatY = [&](double v) { return kBottom - v / defeats.top * (kBottom - kTop); };

  Svg s;
  s.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
          "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\" font-family=\"DejaVu Sans, sans-serif\">\n";
  s.Rect(0, 0, kWidth, kHeight, "#ffffff");
  s.Text(kWidth / 2, 34, "Balance by planet", "middle", 22, kInk, " font-weight=\"bold\"");
  s.Text(kWidth / 2, 58,
         std::to_string(report.journeys) + (report.journeys == 1 ? " journey" : " journeys") + " from seed " +
             std::to_string(report.seed) + ", " + std::to_string(report.finished) + " finished",
         "middle", 14, "#555555");

  // Legend.
  const double ly = 92;
  s.Line(kLeft, ly, kLeft + 30, ly, kPlayerColour, 3);
  s.Circle(kLeft + 15, ly, 5, kPlayerColour);
  s.Text(kLeft + 38, ly + 5, "Player level (mean in battles)", "start", 14);
  s.Line(kLeft + 280, ly, kLeft + 310, ly, kEnemyColour, 3);
  s.Rect(kLeft + 290, ly - 5, 10, 10, kEnemyColour);
  s.Text(kLeft + 318, ly + 5, "Enemy level (mean, range)", "start", 14);
  s.Rect(kLeft + 540, ly - 8, 24, 16, kDefeatColour);
  s.Text(kLeft + 572, ly + 5, "Defeats (right axis)", "start", 14);

  // Axes and grid.
  for (double v = 0; v <= levels.top + 1e-9; v += levels.step) {
    s.Line(kLeft, levelY(v), kRight, levelY(v), kGrid, 1);
    s.Text(kLeft - 8, levelY(v) + 4, std::to_string(std::llround(v)), "end", 12);
  }
  for (double v = 0; v <= defeats.top + 1e-9; v += defeats.step) {
    s.Line(kRight, defeatY(v), kRight + 5, defeatY(v), kInk, 1);
    s.Text(kRight + 9, defeatY(v) + 4, std::to_string(std::llround(v)), "start", 12);
  }
  s.Line(kLeft, kTop, kLeft, kBottom, kInk, 1.5);
  s.Line(kRight, kTop, kRight, kBottom, kInk, 1.5);
  s.Line(kLeft, kBottom, kRight, kBottom, kInk, 1.5);
  s.Text(kWidth / 2, kHeight - 22, "Planet", "middle", 15);
  const double midY = (kTop + kBottom) / 2;
  // The rotation is about the text's own anchor point, so the label turns in place; the numbers in
  // the transform must match the x and y given.
  s.Text(28, midY, "Level", "middle", 15, kInk, " transform=\"rotate(-90 28 " + Num(midY) + ")\"");
  s.Text(kWidth - 28, midY, "Defeats (all journeys)", "middle", 15, kInk,
         " transform=\"rotate(90 " + Num(kWidth - 28) + " " + Num(midY) + ")\"");
  for (size_t i = 0; i < count; ++i) {
    s.Text(centre(i), kBottom + 20, procgen::PlanetName(int(i)), "middle", 13);
    s.Text(centre(i), kBottom + 37, std::to_string(i), "middle", 11, "#777777");
  }

  if (!anyBattle) {
    s.Text(kWidth / 2, midY, "No battles recorded", "middle", 18, "#777777");
    // The closing tag is added at both returns, as Svg does not write it by itself.
    return s.out + "</svg>\n";
  }

  // Defeat bars first, so the lines stay on top.
  for (size_t i = 0; i < count; ++i) {
    const PlanetFigures& p = planets[i];
    if (p.battles == 0) continue;
    const double w = band * 0.5;
    // The baseline has the larger y, so the height is baseline minus bar top. Zero defeats give a
    // bar of no height, but its count is still printed.
    const double height = kBottom - defeatY(p.defeats);
    s.Rect(centre(i) - w / 2, defeatY(p.defeats), w, height, kDefeatColour);
    // The count at the foot of its bar, where the level lines rarely pass.
    const double labelY = height >= 22 ? kBottom - 7 : defeatY(p.defeats) - 5;
    // On an axis up to 40, 3 defeats make a bar about 28 high with the count inside, while 2 make
    // one of 18.75 and the count goes 5 above its top.
    s.Text(centre(i), labelY, std::to_string(p.defeats), "middle", 12, "#a04040");
  }
  // Enemy ranges.
  for (size_t i = 0; i < count; ++i) {
    const PlanetFigures& p = planets[i];
    if (p.battles == 0) continue;
    // Six to the right of the centre, so the stem clears the square marker, which reaches 5 to
    // each side.
    const double x = centre(i) + 6;
    s.Line(x, levelY(p.enemyLevel.min), x, levelY(p.enemyLevel.max), kEnemyColour, 1.5);
    s.Line(x - 4, levelY(p.enemyLevel.min), x + 4, levelY(p.enemyLevel.min), kEnemyColour, 1.5);
    s.Line(x - 4, levelY(p.enemyLevel.max), x + 4, levelY(p.enemyLevel.max), kEnemyColour, 1.5);
  }
  // Lines, broken where a planet has no battles.
  auto drawSeries = [&](const Spread PlanetFigures::*series, const char* colour, bool square) {
    std::vector<std::pair<double, double>> run;
    // The loop runs one step past the last planet, so that a run reaching the end is drawn too.
    // With battles on planets 1, 2 and 4, the run 1-2 becomes a line with two markers and 4 a
    // marker alone.
    for (size_t i = 0; i <= count; ++i) {
      // The bound is tested first, because at i == count there is no planet to look at.
      if (i < count && planets[i].battles > 0) {
        run.push_back({centre(i), levelY((planets[i].*series).Mean())});
        continue;
      }
      s.Polyline(run, colour);
      for (const auto& [x, y] : run) {
        if (square)
          s.Rect(x - 5, y - 5, 10, 10, colour);
        else
          s.Circle(x, y, 5, colour);
      }
      run.clear();
    }
  };
  drawSeries(&PlanetFigures::enemyLevel, kEnemyColour, true);
  // Drawn last, so the player's line lies over the enemy's where they cross.
  drawSeries(&PlanetFigures::playerLevel, kPlayerColour, false);
  return s.out + "</svg>\n";
}

}  // namespace ember
