#pragma once
// Saving the workbench's HTML report: the filled page and the six chart pictures beside it.
#include "apps/quillon/report/ReportPage.h"

#include <QImage>

#include <array>
#include <filesystem>

namespace quillon {

// Writes "1.png" to "6.png" (replacing earlier ones) into the page's folder, created when
// missing, then the page as UTF-8, replacing an existing file. A chart without a picture is saved
// as a blank one, so that the page never shows an older report's picture. False, after the
// error box, when the folder cannot be created or a file cannot be written.
bool SaveReport(const std::filesystem::path& PageFile, const RReportTexts& Texts,
                const std::array<QImage, 6>& Charts);

} // namespace quillon
