#pragma once
// The depth map of a series as a grey picture: its green channel in all three
// channels, for the result writer.

#include <cstdint>
#include <vector>

// Fills picture (w x h RGB48) from the depth map's green channel; false when the
// picture cannot be allocated.
bool depthMapToGrey(const uint16_t* depthMap, int w, int h, std::vector<uint16_t>& picture);
