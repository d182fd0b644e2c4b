#pragma once
// Reading a written workbook back before it takes the place of the old one.

#include <QString>

namespace zt {

// True when every part of the workbook at `path` reads back whole: each member inflates
// to the data its checksum names, and each XML part is a complete document.
// libxlsxwriter assembles the sheets in temporary files whose writes it does not check:
// on a full disk it zips a sheet cut off in the middle and reports success.
[[nodiscard]] bool WorkbookReadsBack(const QString& path);

}  // namespace zt
