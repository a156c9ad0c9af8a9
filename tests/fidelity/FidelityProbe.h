#pragma once
// What a page shows of each element of the fidelity site, box by box (keyed
// by the element's "data-fx" name): from headless Chromium running a probe
// script in a copy of the generated page, and from the design canvas
// showing the saved page.
#include "model/CElementList.h"
#include "model/CIntRect.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fidelity {

struct ShownBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string background;          // CSS colour as the browser computes it
    std::vector<std::wstring> lines;  // the text's lines, blanks folded
    // How far apart the text's lines are set: the canvas's line step, the
    // browser's computed line-height (0 for "normal"). 0 on the canvas where
    // a control centres its one line.
    double lineStep = 0;
};

using ShownPage = std::map<std::string, ShownBox>;

// The generated page <html>/<page>.html in Chromium at the page's width,
// served by a private php server, or from origin when one is given (the
// folder being its root). The probe copy goes beside the page; the
// screenshot, unless its path is empty, goes to screenshot.
ShownPage ProbeInChromium(const std::filesystem::path& htmlFolder, const std::string& page, int width, int height,
                          const std::filesystem::path& screenshot, const std::string& origin = {});

// The saved page file shown on a GDI canvas in a headless window, exported
// as the page's picture (without design outlines) at picture.
ShownPage ShowOnCanvas(const std::wstring& pagePath, int width, int height, const std::filesystem::path& picture);

// The boxes of the list's elements and their descendants that carry a
// fixture name, as the canvas shows them.
ShownPage ShownOnCanvas(const CElementList& elements);

// The two pictures side by side (canvas left, browser right) saved at
// joined, and the share of the pixels over the boxes' areas, and a few
// pixels around them, where a colour channel differs by more than
// channelTolerance (1 when a picture is missing).
double CompareAndJoin(const std::filesystem::path& canvasPng, const std::filesystem::path& browserPng,
                      const ShownPage& boxes, int channelTolerance, const std::filesystem::path& joined);

// The first word of a line: up to its first blank, a CJK character alone.
std::wstring FirstWord(const std::wstring& line);

// Fails the running test unless the browser breaks the box's text into as
// many lines as the canvas, each starting with the same word, and sets them
// as far apart.
void ExpectSameLines(const std::string& name, const ShownBox& canvas, const ShownBox& browser);

}
