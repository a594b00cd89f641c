/*
 * Attaches the forwarder as RichLog and detaches it before members die.
 */
#include "foundation-legacy/SampleLog.h"

namespace legacy {

TSampleLog::TSampleLog(legacy::TRamLog& Target) : FForwarder(Target) { RichLog = &FForwarder; }

TSampleLog::~TSampleLog() { RichLog = nullptr; }

} // namespace legacy
