// DrawingFileBytes.h: the bytes of a drawing file made from points and lines, for the tests
// that hand files to the command line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Header, line records (start and end point numbers, the rest zero), point records; the
// record sizes may be given wrong on purpose.
std::vector<uint8_t> DrawingFileBytes(const std::vector<std::pair<double, double>>& points,
                                      const std::vector<std::pair<int, int>>& lines,
                                      int32_t lineSize = 256, int32_t pointSize = 64);

struct RenderDrawing;
// A drawing of tests/data read by the editor's reader, as a drawing to render (a failed read is
// a test failure).
RenderDrawing ReadSampleDrawing(const std::string& name);
