/*
 * Turns a row into a display time: 4 words at 320 give 2780 ms.
 */
#include "foundation/cvMsgDispatcher.h"

#include "foundation/ccCore.h"

namespace foundation {

int MessageDisplayTime(const std::string& Row, int TimePerWord) {
  if (Row == kBlankRow) return kBlankRowTime;
  return WordCount(Row) * TimePerWord + kReadingPause;
}

} // namespace foundation
