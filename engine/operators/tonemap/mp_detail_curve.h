#pragma once
// The detail curve is an engine table read by the core's merge and preview too.
#include "engine/core/mp_detail_curve.h"
