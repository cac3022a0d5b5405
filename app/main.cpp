// Start of the application.

#include "app/startup.h"

int main(int argc, char** argv)
{
    return App::RunProgram(argc, argv);
}
