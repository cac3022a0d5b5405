#pragma once
// Starts the engine once for the operator tests, as the program does: the operator
// fronts are installed before MP_UI_Init renders its start picture.

#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"

#include <gtest/gtest.h>

class OperatorEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        MP_RegisterOperators();
        MP_UI_Init("./textures/", 8);
    }
    void TearDown() override { MP_UI_Exit(); }
};

inline ::testing::Environment* const g_operatorEnvironment =
    ::testing::AddGlobalTestEnvironment(new OperatorEnvironment);
