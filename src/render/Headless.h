// Headless.h: rendering a drawing file to a PNG picture without any window.
#pragma once

// `--render drawing.Ent out.png [--size WxH]`: returns the exit status.
int RunHeadlessRender(int argc, char** argv);
