/*
 * Points Qt's icon lookup at the program's own resources and nowhere else.
 */
#include "resources/installation_data.h"

#include <QIcon>
#include <QStringList>

namespace Resources {

void UseEmbeddedIconTheme()
{
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setFallbackSearchPaths({});
}

} // namespace Resources
