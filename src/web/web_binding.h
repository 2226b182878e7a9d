// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The web page's way into the library: one picture document per module instance (a worker
// holds one), driven by texts and giving back outcomes, pixels, the record and files. Every
// function translates only; the drawing, reading and writing are the library's.
//
// Strings returned stay valid until the next call of the same function.
extern "C" {

// How a call that draws ended, as GenerateOutcome::Result numbers it: 0 drawn, 1 refused,
// 2 arithmetic error while reading, 3 arithmetic error while drawing, 4 a record that cannot be
// read or does not draw as recorded.
int cv_generate(int picture_type, int colour_scheme, const char* a, const char* b, const char* c,
                const char* d, const char* m, const char* n);
// Draws the record's pile on the area as it stands, through the record's view, as
// `curvarium-render --from` does.
int cv_replay(const char* record_line, std::size_t size);
// Reads a dropped, opened or pasted file or text as the window's paste does, clears the area
// and draws it: a record's pile, or the examples line's choice as a fresh "Generate!".
int cv_open(const char* bytes, std::size_t size);
// "Clear".
void cv_clear();
// The text the program shows for the last outcome: the warning with its lines separated by
// line ends, or the error's text; empty after a drawing that ended as drawn.
const char* cv_message();

// Shows a record as a link holds it: the area cleared and the record's pile drawn through its
// view at the view's own size (the area view when it has none), or, when that pile is the one
// on the area, only the view changed, as a step back or forward through views. An empty line
// clears the area and shows the area view. A view that cannot be shown is refused (1) and
// draws nothing.
int cv_show_record(const char* record_line, std::size_t size);

// The rectangle the area is seen through ("X0:Y0:X1:Y1", as the window's title shows it), or
// empty for the default view, the whole area.
const char* cv_view();
// The page's area is `side` x `side` device pixels (1 to 32768; 401 until set): a record
// without a view, an empty line and "Reset View" show the whole area, 0:0:401:401, at that
// size (the area view), which at 401 is no view at all and draws the area's own pixels.
void cv_set_area_side(int side);
// Sees the area through the rectangle "X0:Y0:X1:Y1" at the area view's size, or through a
// record's "X0:Y0:X1:Y1:WxH" at its own; an empty text is the area view ("Reset View").
// These calls return 0 when the view is shown and 1 when it is refused; then cv_message says
// why and the view stays as it was. The pixels come from cv_rgba.
int cv_set_view(const char* view);
// The window's moves on the area's pixels, from the view shown: a frame dragged from (x0, y0)
// to (x1, y1), `steps` notches of the wheel at (x, y) (forward zooms in), the picture dragged
// by (dx, dy), and "Zoom Out".
int cv_zoom_to_frame(int x0, int y0, int x1, int y1);
int cv_zoom_by_wheel(int x, int y, int steps);
int cv_pan(int dx, int dy);
int cv_zoom_out();

// The area as the view shows it, cv_width x cv_height pixels (401 x 401 without a view), four
// bytes (red, green, blue, 255) per pixel from the top-left.
const std::uint8_t* cv_rgba();
int cv_width();
int cv_height();
// The 401 x 401 area as drawn, whatever view it is seen through, as cv_rgba's bytes: while a
// pile is drawn, as far as it has come.
const std::uint8_t* cv_area_rgba();
// The record of the pile as one line, empty when nothing has been drawn since "Clear".
const char* cv_record();
// The file of the area as the view shows it: 0 PNG, 1 SVG, 2 plotter SVG (the area at 96 units
// per inch), as the renderer writes them. Null when the file cannot be made; then cv_message
// says why.
const char* cv_file(int format);
std::size_t cv_file_size();

// "Download PNG" of a poster: the PNG of a record's pile through its view (the poster's size),
// written as the page hands over the rows its pool drew of it, a band at a time from the top
// (`count` rows of the view's width, four bytes a pixel as cv_rows_rgba gives them), in 24-bit
// colour with the texts cv_file's PNG of that record carries. The record is drawn in a
// document of the poster's own, so the one the page shows stays as it is. Each call leaves the next
// bytes of the file in cv_poster_bytes (cv_poster_size of them, valid until the next call):
// 0 when they are written, 1 when the poster is refused or ended (cv_message says why; a
// poster ended so takes no more rows).
int cv_poster_begin(const char* record_line, std::size_t size);
int cv_poster_rows(const std::uint8_t* rgba, int count);
int cv_poster_end();
const char* cv_poster_bytes();
std::size_t cv_poster_size();

// The choices the controls show after a replay or an opened file, as a JSON array: type, scheme
// and the six box texts (strings of Latin-1 characters, one a byte), or empty.
const char* cv_shown();
// "Get Random Recommended Parameters" for the type (the same JSON array), or the choices of a
// recommended row (1 to 38) picked by name, which leaves the program as it is; empty when there is
// none.
const char* cv_pick_recommended(int picture_type);
const char* cv_recommended_row(int row);
// How the controls show the boxes for a picture type, as the window shows them: one letter per
// box a, b, c, d, M, N (S shown, H hidden, X hidden and disabled), then A when the picture
// chooses M itself and M's label says "autoscale", or - when it does not. Empty for a type
// that does not exist.
const char* cv_panel(int picture_type);
// Everything the controls list, label and bound, as one JSON object read once at start-up:
// picture types with their panels, colour schemes, boxes and labels, the recommended sets,
// the formats and the limits (web/catalogue_json.h says its members).
const char* cv_catalogue();
// A box's text moved by `units` as Up and Down move it in the window, or null when it cannot
// move. `field` counts the boxes a, b, c, d, M, N from 0.
const char* cv_nudge(const char* text, int units, int picture_type, int field);

// The page's pool of workers: calls on a record line alone, without the document, so that any
// worker can answer them. The record is shown through its view at the view's size (or the
// default view, the area's 401 x 401).
//
// The raster the record is shown on, as JSON:
// {"width":W,"height":H,"rowsAlone":B,"whole":D,"view":V,"record":R}, B true when every row
// can be drawn by itself (the pile's pictures compute each pixel alone and none draws random
// colours in plotting order), D true for the default view, V its rectangle as cv_view gives
// it, R the record as shown. Empty when the record cannot be read or its view is refused; then
// cv_band_message says why.
const char* cv_raster_plan(const char* record_line, std::size_t size);
// Draws rows first, first + step, ... (count of them) of the record's raster, as
// `curvarium-render --from` draws them: 0 drawn, 1 rows or view refused, 4 a record that cannot
// be read. The rows, four bytes a pixel, come from cv_rows_rgba.
int cv_draw_rows(const char* record_line, std::size_t size, int first, int step, int count);
const std::uint8_t* cv_rows_rgba();
// The record with its view moved from the view it shows, as the moves above move it: `move` 0 a
// frame (a, b) - (c, d), 1 the wheel (a, b, steps c), 2 a pan by (a, b), 3 "Zoom Out", 4 "Reset
// View". Null when the record cannot be read or the moved view is refused (cv_band_message).
const char* cv_moved_record(const char* record_line, std::size_t size, int move, int a, int b,
                            int c, int d);
// The record shown on an area of `side` x `side` device pixels: without a view it gets the
// area view (cv_set_area_side); its own view keeps its size, or with `resize_view` is drawn
// with its longer side at `side` pixels and the shorter in proportion. Null when the record
// cannot be read or the view is refused (cv_band_message).
const char* cv_sized_record(const char* record_line, std::size_t size, int side, int resize_view);
const char* cv_band_message();

// The record the pile will have when "Generate!" with these choices draws, worked out before it
// draws: only for a picture whose record is known in advance (one that computes each pixel by
// itself and takes no reseed), and empty otherwise or when the texts are refused.
const char* cv_predicted_record(int picture_type, int colour_scheme, const char* a, const char* b,
                                const char* c, const char* d, const char* m, const char* n);
}
