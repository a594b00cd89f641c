#pragma once
// Joins the batch work to the Project Manager: the batch settings panel on its "Batch options"
// page, batch assembly (tasks 7 and 8) and batch cleaning and conversion (11 and 12).
namespace dnawelto {

class TFrmManager;
class TfrmBatchSettings;

// Puts the panel on the page and sets the manager's batch actions; the manager owns the panel.
TfrmBatchSettings* InstallBatchModule(TFrmManager& Manager);
// The panel of a manager (null before InstallBatchModule).
TfrmBatchSettings* BatchSettingsOf(TFrmManager& Manager);

bool RunBatchJob(TFrmManager& Manager, int MutationType);
void StartBatchProcessing(TFrmManager& Manager);

} // namespace dnawelto
