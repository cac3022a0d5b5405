#pragma once
// Starts the engine once for a test executable, as the program does at start-up.

#include "engine/core/mp_engine.h"

#include <gtest/gtest.h>

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { MP_UI_Init("./textures/", 8); }
    void TearDown() override { MP_UI_Exit(); }
};

// Registers the environment from any test file that includes this header.
inline ::testing::Environment* const g_engineEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
