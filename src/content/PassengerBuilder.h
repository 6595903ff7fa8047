// The passenger templates: simple people with a walk cycle, a body and the bus detector.
#pragma once

#include <string>
#include <vector>

namespace content {

// Registers the templates and returns their names.
std::vector<std::string> RegisterPassengerTemplates();

}  // namespace content
