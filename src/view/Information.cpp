// Placeholder until the information window is built.
#include "view/Information.h"

std::string InformationText(const std::string& extra) { return extra; }
void ShowInformation(const std::string&) {}
