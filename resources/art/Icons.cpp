// Icon paths in a 12 x 12 box; (0, 0) is the top-left corner and strokes are 1.3 wide, so
// that at 11 pixels (low resolution) every stroke still lands on about one pixel.
#include "resources/art/Icons.h"

#include <cmath>
#include <numbers>

namespace {

// Turns an Icon value into filled and stroked cairo paths, scaled to a requested square and
// painted on a canvas in one colour. DrawIcon opens a temporary group, maps the 12-unit box onto
// the square and hands over to Draw, whose switch runs the path code for that icon. The shared
// state is the cairo context: helpers such as Line and Rect just add to its current path, and
// nothing shows until a stroke or fill, which also empties the path. Because drawing happens in
// the group, icons can cut holes with the CLEAR operator without touching the canvas behind them.
constexpr double kPi = std::numbers::pi;

void Stroke(cairo_t* cr, double width = 1.3) {
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The move starts a fresh subpath, so consecutive lines do not get joined to each other.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// cairo_arc adds a straight line from the current point to its start, so four quarter circles,
// taken clockwise from the top right, also produce the sides. The new subpath keeps the first arc
// from being tied to an earlier point. r must not exceed half the shorter side, or the corners
// overlap.
void Rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// x is the left edge of the glass, 5.2 wide. The hint icons pass -2.2, which puts the glass from
// -2.2 to 3.0 and leaves the right of the box for their own symbol. They therefore reach past the
// 12-unit box, and nothing here clips them.
void Bulb(cairo_t* cr, double x) {
    cairo_arc(cr, x + 2.6, 4.2, 2.6, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.4, 7.4, 2.4, 1.1);
    cairo_rectangle(cr, x + 1.6, 9.1, 2.0, 1.0);
    cairo_fill(cr);
}

void Folder(cairo_t* cr) {
    cairo_move_to(cr, 0.8, 2.5);
    cairo_line_to(cr, 4.6, 2.5);
    cairo_line_to(cr, 5.8, 3.8);
    cairo_line_to(cr, 11.2, 3.8);
    cairo_line_to(cr, 11.2, 10.2);
    cairo_line_to(cr, 0.8, 10.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Gear(cairo_t* cr) {
    const int teeth = 8;
    for (int k = 0; k < teeth; ++k) {
        // k steps of 45 degrees. Path points are transformed when they are added and cairo_restore
        // does not drop the path, so all eight teeth outlive their rotations and are filled
        // together.
        const double a = 2 * kPi * k / teeth;
        cairo_save(cr);
        cairo_translate(cr, 6, 6);
        cairo_rotate(cr, a);
        cairo_rectangle(cr, -1.1, -5.8, 2.2, 2.4);
        cairo_restore(cr);
    }
    cairo_fill(cr);
    // The teeth start at radius 3.4 and the disc ends at 3.9, so the two overlap without a seam.
    // The inner circle runs the opposite way, which makes the winding number zero inside radius
    // 1.6 and leaves the hole open.
    cairo_arc(cr, 6, 6, 3.9, 0, 2 * kPi);
    cairo_arc_negative(cr, 6, 6, 1.6, 2 * kPi, 0);
    cairo_fill(cr);
}

// Each case must end with its path used up, or the leftovers would join the next shape. Round caps
// add half the line width at both ends: the tick's 1.9 stroke starting at x = 1.2 reaches left to
// 0.25. A value with no case draws nothing.
void Draw(cairo_t* cr, Icon icon) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (icon) {
    case Icon::Folder:
        Folder(cr);
        break;
    case Icon::NewGame:
        // A sparkle: a large four-pointed star and a small one.
        cairo_move_to(cr, 5.2, 0.2);
        // Both control points lie close to the star's centre (5.2, 5.2), which pulls the side
        // inwards and leaves sharp points 5 units out.
        cairo_curve_to(cr, 5.8, 4.0, 6.4, 4.6, 10.2, 5.2);
        cairo_curve_to(cr, 6.4, 5.8, 5.8, 6.4, 5.2, 10.2);
        cairo_curve_to(cr, 4.6, 6.4, 4.0, 5.8, 0.2, 5.2);
        cairo_curve_to(cr, 4.0, 4.6, 4.6, 4.0, 5.2, 0.2);
        cairo_fill(cr);
        cairo_move_to(cr, 9.8, 7.4);
        cairo_curve_to(cr, 10.1, 9.0, 10.3, 9.2, 11.9, 9.5);
        cairo_curve_to(cr, 10.3, 9.8, 10.1, 10.0, 9.8, 11.6);
        cairo_curve_to(cr, 9.5, 10.0, 9.3, 9.8, 7.7, 9.5);
        cairo_curve_to(cr, 9.3, 9.2, 9.5, 9.0, 9.8, 7.4);
        cairo_fill(cr);
        break;
    case Icon::Restart:
        // Angles grow clockwise because y points down. The arc runs from -63 to 261 degrees,
        // leaving a 36-degree gap at the top, with the arrowhead beside it on the right.
        cairo_arc(cr, 6, 6, 4.6, -kPi * 0.35, kPi * 1.45);
        Stroke(cr);
        cairo_move_to(cr, 10.6, 0.6);
        cairo_line_to(cr, 10.9, 4.4);
        cairo_line_to(cr, 7.2, 3.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_move_to(cr, 4.7, 3.9);
        cairo_line_to(cr, 8.3, 6);
        cairo_line_to(cr, 4.7, 8.1);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Solution:
        cairo_move_to(cr, 0.5, 6);
        // A curve with both control points at y = 1.8 peaks three quarters of the way there, at
        // 2.85. With half the stroke taken off, that leaves about 0.25 units between lid and
        // pupil, so a larger pupil would touch.
        cairo_curve_to(cr, 3, 1.8, 9, 1.8, 11.5, 6);
        cairo_curve_to(cr, 9, 10.2, 3, 10.2, 0.5, 6);
        cairo_close_path(cr);
        Stroke(cr, 1.2);
        cairo_arc(cr, 6, 6, 2.3, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    case Icon::Variants:
        Rect(cr, 1, 1, 10, 10, 2.2);
        Stroke(cr, 1.2);
        for (auto [x, y] : {std::pair{3.8, 3.8}, {8.2, 3.8}, {6.0, 6.0}, {3.8, 8.2}, {8.2, 8.2}}) {
            // Filled one by one: left in the same path, each circle would be joined to the one
            // before by a straight line.
            cairo_arc(cr, x, y, 1.0, 0, 2 * kPi);
            cairo_fill(cr);
        }
        break;
    case Icon::Check:
        cairo_move_to(cr, 1.2, 6.4);
        cairo_line_to(cr, 4.6, 9.6);
        cairo_line_to(cr, 10.8, 2.4);
        Stroke(cr, 1.9);
        break;
    case Icon::Load:
        Folder(cr);
        // CLEAR erases folder pixels under the arrow, so whatever lies behind the icon shows
        // through. The source colour has no effect while it is set.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_move_to(cr, 6, 4.8);
        cairo_line_to(cr, 8.8, 7.6);
        cairo_line_to(cr, 7, 7.6);
        cairo_line_to(cr, 7, 9.6);
        cairo_line_to(cr, 5, 9.6);
        cairo_line_to(cr, 5, 7.6);
        cairo_line_to(cr, 3.2, 7.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case Icon::Save:
        cairo_move_to(cr, 1, 1);
        cairo_line_to(cr, 9.2, 1);
        cairo_line_to(cr, 11, 2.8);
        cairo_line_to(cr, 11, 11);
        cairo_line_to(cr, 1, 11);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Two openings in the solid disk, cut by a single fill.
        cairo_rectangle(cr, 3, 1.9, 5, 2.8);
        cairo_rectangle(cr, 2.8, 6.6, 6.4, 3.6);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case Icon::Clear:
        cairo_save(cr);
        // Moving the origin to the centre first makes the shape turn about its own middle. The -45
        // degrees send its left end, the filled 4 units, to the lower left.
        cairo_translate(cr, 6, 6);
        cairo_rotate(cr, -kPi / 4);
        Rect(cr, -5, -2.6, 10, 5.2, 1.2);
        Stroke(cr, 1.2);
        cairo_rectangle(cr, -5, -2.6, 4, 5.2);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case Icon::BoxHint:
        Bulb(cr, -2.2);
        cairo_rectangle(cr, 5.2, 2.2, 7.6, 7.6);
        Stroke(cr, 1.0);
        // The inner lines stand at thirds of the 7.6 box: 5.2 + 2.53 = 7.73 and 5.2 + 5.07 =
        // 10.27. Move the box and these four must move with it.
        Line(cr, 7.73, 2.2, 7.73, 9.8);
        Line(cr, 10.27, 2.2, 10.27, 9.8);
        Line(cr, 5.2, 4.73, 12.8, 4.73);
        Line(cr, 5.2, 7.27, 12.8, 7.27);
        Stroke(cr, 0.7);
        break;
    case Icon::NumberHint:
        Bulb(cr, -2.2);
        // Two leaning and two level lines form a number sign, gathered into one path and stroked
        // once.
        Line(cr, 7.6, 2, 6.6, 10.4);
        Line(cr, 10.6, 2, 9.6, 10.4);
        Line(cr, 5.2, 4.6, 12.6, 4.6);
        Line(cr, 4.8, 7.8, 12.2, 7.8);
        Stroke(cr, 1.1);
        break;
    case Icon::CellHint:
        Bulb(cr, -2.2);
        cairo_rectangle(cr, 5.4, 2.4, 7.2, 7.2);
        Stroke(cr, 1.1);
        cairo_arc(cr, 9, 6, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    case Icon::TechniqueHints:
        Bulb(cr, -2.2);
        for (double y : {2.8, 6.0, 9.2}) {
            // The bullet ends at 6.9 and the rule's round cap begins at 7.4, so half a unit keeps
            // them apart.
            cairo_arc(cr, 6, y, 0.9, 0, 2 * kPi);
            cairo_fill(cr);
            Line(cr, 8, y, 12.8, y);
            Stroke(cr, 1.2);
        }
        break;
    case Icon::PencilHint:
        Bulb(cr, -2.2);
        cairo_save(cr);
        cairo_translate(cr, 9, 6);
        // After the 45-degree turn the tip (0, 5.6) points to the lower left, near (5.0, 10.0) in
        // the box. The shaft stops at 2.4 and the tip starts at 3.0; that gap separates the two.
        cairo_rotate(cr, kPi / 4);
        cairo_rectangle(cr, -1.4, -5.2, 2.8, 7.6);
        cairo_fill(cr);
        cairo_move_to(cr, -1.4, 3.0);
        cairo_line_to(cr, 1.4, 3.0);
        cairo_line_to(cr, 0, 5.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case Icon::SolveStep:
        cairo_move_to(cr, 1.2, 1.6);
        cairo_line_to(cr, 7.6, 6);
        cairo_line_to(cr, 1.2, 10.4);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, 8.6, 1.6, 2.2, 8.8);
        cairo_fill(cr);
        break;
    case Icon::LeaveSolution:
        cairo_move_to(cr, 6.4, 2.2);
        cairo_line_to(cr, 6.4, 1);
        cairo_line_to(cr, 1, 1);
        cairo_line_to(cr, 1, 11);
        cairo_line_to(cr, 6.4, 11);
        cairo_line_to(cr, 6.4, 9.8);
        Stroke(cr, 1.2);
        Line(cr, 4, 6, 10.6, 6);
        Stroke(cr, 1.4);
        cairo_move_to(cr, 8.2, 3.4);
        cairo_line_to(cr, 10.8, 6);
        cairo_line_to(cr, 8.2, 8.6);
        Stroke(cr, 1.4);
        break;
    case Icon::Power:
        // The gap is 0.75 radians, about 43 degrees, to either side of straight up, which makes
        // room for the upright line.
        cairo_arc(cr, 6, 6.5, 4.4, -kPi / 2 + 0.75, -kPi / 2 - 0.75 + 2 * kPi);
        Stroke(cr, 1.5);
        Line(cr, 6, 1, 6, 6.2);
        Stroke(cr, 1.6);
        break;
    case Icon::Minimise:
        Line(cr, 2.2, 9.2, 9.8, 9.2);
        Stroke(cr, 1.8);
        break;
    case Icon::Options:
        Gear(cr);
        break;
    case Icon::About:
        cairo_arc(cr, 6, 6, 5.1, 0, 2 * kPi);
        Stroke(cr, 1.2);
        cairo_arc(cr, 6, 3.5, 0.95, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_rectangle(cr, 5.15, 5.1, 1.7, 4.2);
        cairo_fill(cr);
        break;
    case Icon::Pause:
        cairo_rectangle(cr, 2.6, 1.6, 2.5, 8.8);
        cairo_rectangle(cr, 6.9, 1.6, 2.5, 8.8);
        cairo_fill(cr);
        break;
    case Icon::History:
        // Runs from -162 to 135 degrees, leaving the gap at the left. The arrowhead sits on the
        // arc's start and points down, so it turns against the clock.
        cairo_arc(cr, 6.4, 6, 4.6, -kPi * 0.9, kPi * 0.75);
        Stroke(cr, 1.2);
        cairo_move_to(cr, 0.4, 3.0);
        cairo_line_to(cr, 2.4, 6.2);
        cairo_line_to(cr, 4.4, 3.4);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_move_to(cr, 6.4, 3.2);
        cairo_line_to(cr, 6.4, 6.2);
        cairo_line_to(cr, 8.4, 7.4);
        Stroke(cr, 1.1);
        break;
    case Icon::SolveCell:
        cairo_rectangle(cr, 1.4, 4.6, 6, 6);
        Stroke(cr, 1.1);
        Line(cr, 5.4, 6.6, 10.6, 1.4);
        Stroke(cr, 1.6);
        for (auto [x, y] : {std::pair{9.6, 6.4}, {5.6, 2.2}, {11.2, 4.0}}) {
            cairo_arc(cr, x, y, 0.8, 0, 2 * kPi);
            cairo_fill(cr);
        }
        break;
    case Icon::Steps:
        for (double y : {2.6, 6.0, 9.4}) {
            // Unlike arcs, rectangles open and close their own subpaths, so the three bars can
            // wait for one fill.
            cairo_rectangle(cr, 4.2, y - 0.8, 7, 1.6);
        }
        cairo_fill(cr);
        cairo_move_to(cr, 0.6, 3.4);
        cairo_line_to(cr, 3.4, 6);
        cairo_line_to(cr, 0.6, 8.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::ColourPad:
        cairo_move_to(cr, 6, 0.8);
        cairo_curve_to(cr, 10, 0.8, 11.4, 3.6, 11.2, 6.2);
        cairo_curve_to(cr, 11, 8.6, 8.4, 8.0, 7.6, 9.0);
        cairo_curve_to(cr, 6.8, 10.2, 8.0, 11.2, 6, 11.2);
        cairo_curve_to(cr, 2.6, 11.2, 0.8, 8.6, 0.8, 6);
        cairo_curve_to(cr, 0.8, 3.0, 3, 0.8, 6, 0.8);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The four wells are holes rather than painted dots, so they take on whatever the icon is
        // drawn over.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (auto [x, y] : {std::pair{3.4, 5.6}, {5.0, 3.0}, {8.0, 3.2}, {9.2, 5.6}}) {
            cairo_arc(cr, x, y, 1.05, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case Icon::Sketch:
        cairo_move_to(cr, 0.8, 10.2);
        cairo_curve_to(cr, 2.6, 6.6, 4.4, 11.4, 6.2, 8.2);
        Stroke(cr, 1.1);
        cairo_save(cr);
        // Places the turned pencil so that its tip falls near (5.1, 8.1), close to the end of the
        // wavy line at (6.2, 8.2).
        cairo_translate(cr, 8.4, 4.8);
        cairo_rotate(cr, kPi / 4);
        cairo_rectangle(cr, -1.3, -4.6, 2.6, 6.4);
        cairo_fill(cr);
        cairo_move_to(cr, -1.3, 2.4);
        cairo_line_to(cr, 1.3, 2.4);
        cairo_line_to(cr, 0, 4.6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    case Icon::Close:
        Line(cr, 2.2, 2.2, 9.8, 9.8);
        Line(cr, 9.8, 2.2, 2.2, 9.8);
        Stroke(cr, 1.9);
        break;
    case Icon::Pencil:
        cairo_save(cr);
        // Same construction as the hint pencil but larger and centred in the box, with the tip
        // near (1.9, 10.1).
        cairo_translate(cr, 6, 6);
        cairo_rotate(cr, kPi / 4);
        cairo_rectangle(cr, -1.5, -5.6, 3.0, 8.0);
        cairo_fill(cr);
        cairo_move_to(cr, -1.5, 3.0);
        cairo_line_to(cr, 1.5, 3.0);
        cairo_line_to(cr, 0, 5.8);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
}

} // namespace

// size must not be zero, since cairo rejects a zero scale and the context then stays in an error
// state. The translation comes before the scale because the corner is given in canvas units: size
// 24 at (50, 50) starts at (38, 38) with scale 2, and the box centre (6, 6) lands back on (50,
// 50).
void DrawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, std::uint32_t colour) {
    cairo_t* cr = canvas.Context();
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 12, size / 12);
    canvas.SetColour(colour);
    Draw(cr, icon);
    // Ending the group also brings back the transform from before it, so the finished picture is
    // painted in place and not scaled again. The last restore gives the caller back its own
    // source.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}
