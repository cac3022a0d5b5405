#pragma once
// Registrations repeated at every start, so a moved installation repairs itself:
// the project file type for the current user (desktop stand-in of the Windows
// shell association) and the product-family file that the family's other
// programs read to find this one.

#include <QString>

// Registers ".tavrinProject" as "Tavrin Kelvanis.Project", opened by this program.
void registerProjectFileType();
// Writes ~/Kelvanis Series/Tavrin Kelvanis 3.ini for the running program.
void registerProductFamily();
// The same for a given program file (the tests' and any installer's entry).
void registerProductFamily(const QString& programFilePath);

namespace App {
QString ProductFamilyFilePath();
}
