// Headless.h: rendering a drawing file to a picture file without any window.
//
//   --render drawing.Ent out.png|out.svg|out.pdf [--size WxH] [--style simple|ribbon]
//            [--band-width PX] [--outline PX] [--colours BAND,OUTLINE,BACKGROUND]
//            [--strand-colours] [--tips pointed|round]
//
// The picture's extension picks its format. A PNG is "Rendu simple" by default: exactly the
// picture the editor shows on a screen of W × H pixels (default 1920 × 1080, each side 1 to
// 8192). `--style ribbon` makes it the ribbon look (render/Ribbon.h) instead; SVG and PDF are
// always ribbons, of the same size as the PNG. The ribbon options set the band width and the
// outline width in pixels, the colours (`#rrggbb`; an empty one keeps its default, `none` as
// background leaves it transparent) and one colour per strand; without them the ribbon takes
// the defaults of RibbonStyle, never the editor's settings, so that a command gives the same
// picture on every machine.
//
//   --render drawing.Ent out.stl|out.3mf|out.obj|out.glb [--size-mm MM] [--width MM]
//            [--thickness MM] [--height MM] [--clearance MM] [--base MM] [--tips pointed|round]
//
// writes the knot in relief (render/Relief.h) as a model the picture service's mesh libraries
// write; the picture options do not apply to it, nor its options to pictures. `--tips` alone
// serves both: the outer turns of a ribbon or of a model (pointed by default).
//
// It runs the pure render (Knotwork.h) on the file's own records: no platform, no window, no
// display, and none of the editor's state (tables, render state) is read or changed. The
// caller hands it the picture service that writes the files. Messages go to standard error,
// in French like the editor.
#pragma once

class PictureService;

// Exit status: 0 written; 1 the drawing is missing, refused (sizes, counts, point numbers, a
// short file), has nothing to render, or the picture could not be written; 2 bad arguments.
int RunHeadlessRender(int argc, char** argv, PictureService& pictures);
// Whether those arguments are sound and ask for ribbons (a ribbon PNG, an SVG or a PDF), which
// only a picture service with a painter can make, or for a model in relief, which only one
// with the mesh libraries can write; says nothing about bad arguments.
bool HeadlessRenderNeedsFullService(int argc, char** argv);

// --pattern NAME [--PARAMETER VALUE]... out.Ent|out.png|out.svg|out.pdf [picture options]:
// builds a ready-made pattern (model/Patterns.h) and writes it as a drawing file, or renders it
// as --render renders a file. `--pattern list` names the patterns and their parameters on
// standard output. Exit status as RunHeadlessRender's (2 for a parameter out of range).
int RunPatternCommand(int argc, char** argv, PictureService& pictures);
// Whether those arguments are sound and ask for ribbons or a model.
bool PatternCommandNeedsFullService(int argc, char** argv);
