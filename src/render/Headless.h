// Headless.h: rendering a drawing file to a PNG picture without any window.
//
// `--render drawing.Ent out.png [--size WxH]` renders the drawing exactly as "Rendu simple"
// would on a screen of W × H pixels (default 1920 × 1080, each side 1 to 8192) and writes the
// finished picture. Runs on the headless platform (no display needed); call it before any
// windowing toolkit is set up. Messages go to standard error, in French like the editor.
#pragma once

// Exit status: 0 written; 1 the drawing is missing, refused (sizes, counts, point numbers, a
// short file), has nothing to render, or the picture could not be written; 2 bad arguments.
// Leaves no platform installed (SetPlatform(nullptr)) when it returns.
int RunHeadlessRender(int argc, char** argv);
