#ifndef OXERR_TOOL_TOOLVERSION_H
#define OXERR_TOOL_TOOLVERSION_H

#include <QtCore/QString>

namespace OxErrTool {

/// The version as the packages, the CMake package and oxerr.pc write it
/// ("1.0.0.0"), from the library's version-identification text, whose
/// groups are of two digits ("01.00.00.00").
QString toolVersion();

} // namespace OxErrTool

#endif // OXERR_TOOL_TOOLVERSION_H
