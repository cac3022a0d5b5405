/*
 * Holds the callback behind Displayed(), which answers an empty picture while unset.
 */
#include "gui/tools/tool_picture.h"

namespace ToolPictures {

std::function<SToolPicture()> s_displayed;

} // namespace ToolPictures
