// Headless.h: rendering a drawing file to a PNG picture without any window.
//
// `--render drawing.Ent out.png [--size WxH]` renders the drawing exactly as "Rendu simple"
// would on a screen of W × H pixels (default 1920 × 1080, each side 1 to 8192) and writes the
// finished picture. It runs the pure render (Knotwork.h) on the file's own records: no
// platform, no window, no display, and none of the editor's state (tables, render state) is
// read or changed. Messages go to standard error, in French like the editor.
#pragma once

// Exit status: 0 written; 1 the drawing is missing, refused (sizes, counts, point numbers, a
// short file), has nothing to render, or the picture could not be written; 2 bad arguments.
int RunHeadlessRender(int argc, char** argv);
