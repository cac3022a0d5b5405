#pragma once
// The pictures the tool windows work on, answered by the main window: the one the
// main preview displays and the chain's processed result. Each answer is a view of a
// buffer the main window owns (16-bit RGB, rows top-down); empty while there is none.

#include <cstdint>
#include <functional>

struct SToolPicture {
    const uint16_t* pData = nullptr;
    int iWidth = 0;
    int iHeight = 0;

    bool IsValid() const { return pData != nullptr && iWidth > 0 && iHeight > 0; }
};

namespace ToolPictures {

// The picture the main preview shows.
extern std::function<SToolPicture()> s_displayed;

inline SToolPicture Displayed() { return s_displayed ? s_displayed() : SToolPicture(); }

} // namespace ToolPictures
