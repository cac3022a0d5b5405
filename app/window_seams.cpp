/*
 * Hands each caller the same factory table, created on first use.
 */
#include "app/window_seams.h"

namespace App {

SWindowSeams& WindowSeams()
{
    static SWindowSeams seams;
    return seams;
}

} // namespace App
