// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/nudge.h"
#include "params/number_conversion.h"
#include "params/paper_size.h"
#include "params/parameter_sweep.h"
#include "params/quoted_input.h"
#include "params/view.h"
#include "params/view_moves.h"
#include "params/view_options.h"
#include "params/view_sweep.h"

// What front ends do with texts before they reach a document, without drawing:
// - views (params/view.h): ViewTexts, ReadView, the rectangle's and the record's forms
//   (SplitRectangle, RectangleText, ViewText, ParseViewText), ZoomedView for a centre and a
//   factor;
// - the renderer's view and print options as given, read and resolved against a record's view
//   (params/view_options.h: ViewOptions, ReadRectangleOption, ReadZoomOption, ReadCountOption,
//   ResolveView), paper sizes and margins (params/paper_size.h);
// - the mouse's moves on a view's pixels (params/view_moves.h): ZoomedToPixels, ZoomedByWheel,
//   ZoomedOut, Panned;
// - families of pictures: a box swept from one value to another (params/parameter_sweep.h:
//   ParseSweep, SweptText, FrameTexts) and a view zoomed steadily to another
//   (params/view_sweep.h: ViewSweep);
// - a box's text moved by Up and Down (params/nudge.h: NudgedText, with TakesWholeNumbers from
//   document/catalogue.h);
// - a box's text read as the number it stores (params/number_conversion.h: ConvertReal,
//   ConvertInteger);
// - a bad input quoted in a message, short however long it is (params/quoted_input.h).
