// The fixed texts of the information windows: the about window, the list of web resources and
// the three help texts.
#pragma once
#include <string>
#include <vector>

namespace orva {

// The about window's labels, in the order they are shown.
struct AboutText {
  std::string Label1, Label2, Label7, Label11, Label12, Label13, Label8, Label3;
  std::vector<std::string> Further; // the version, copying and contact lines
};
const AboutText &AboutTexts();
// The update date line that InitGraphics puts into Label3.
const std::string &AboutUpdatedText();

// One titled entry of the web resources list; the address is shown as text only.
struct WebResource {
  std::string title, address;
};
const std::vector<WebResource> &WebResources();
// The memo of the web resources window: every title with its address, and the revision line.
std::vector<std::string> WebResourcesMemo();

// The help memos: mouse use of the drawing, a refinement guide, CIF generation notes.
std::vector<std::string> QuickReferenceHelp();
std::vector<std::string> RefinementGuideHelp();
std::vector<std::string> CifGenerationHelp();

} // namespace orva
