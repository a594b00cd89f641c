/*
 * Writes the six pictures first and the page last, so a new page is written only after its
 * pictures. The first failure ends the work with false, and the user has then been shown a
 * message. Pictures saved before a failure are not taken back.
 */
#include "apps/quillon/report/WorkbenchReport.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"

#include <QSaveFile>
#include <QString>

#include <ctime>

namespace quillon {
namespace {

bool SavePicture(const QImage& chart, const std::filesystem::path& file) {
  QImage picture = chart;
  // A null QImage cannot be encoded as PNG, so a small white one takes its place.
  if (picture.isNull()) {
    picture = QImage(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::white);
  }
  // Through a temporary file: a failed save leaves the older picture whole.
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit()) {
    legacy::ShowError("Cannot write file: " + file.string() + "\r\n" +
                      out.errorString().toStdString());
    return false;
  }
  return true;
}

} // namespace

bool SaveReport(const std::filesystem::path& PageFile, const RReportTexts& Texts,
                const std::array<QImage, 6>& Charts) {
  // A bare name such as "run.htm" has an empty parent path; "." stands for the current folder.
  const std::filesystem::path folder =
      PageFile.has_parent_path() ? PageFile.parent_path() : std::filesystem::path(".");
  if (!legacy::ForceDirectoriesMsg(folder)) return false;
  for (int i = 0; i < 6; ++i)
    if (!SavePicture(Charts[static_cast<std::size_t>(i)], folder / ReportPictureName(i + 1)))
      return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own struct, unlike localtime, which returns shared storage.
  localtime_r(&now, &local);
  try {
    legacy::StringToFile(PageFile, ReportPage(Texts, local), true, true);
  } catch (const std::exception& e) {
    legacy::ShowError(e.what());
    return false;
  }
  return true;
}

} // namespace quillon
