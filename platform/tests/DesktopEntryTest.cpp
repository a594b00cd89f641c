/*
 * Checks the text of desktop entries: quoting of Exec arguments, escaping of values, and turning a
 * name into a single file name component.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DesktopEntry, ExecArgumentsStayOneArgumentEach) {
  // A percent sign is doubled because a single one starts a field code, such as the %f that the
  // last check appends unquoted.
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/tool", "/usr/bin/tool"},
      {"/opt/my tool", "\"/opt/my tool\""},
      {"a\"b", "\"a\\\"b\""},
      {"$(rm -rf ~)", "\"\\$(rm -rf ~)\""},
      {"`x`", "\"\\`x\\`\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"100%", "100%%"},
      {"", "\"\""},
  };
  for (const auto& [arg, quoted] : cases)
    EXPECT_EQ(DesktopExecArgument(arg), quoted) << arg;
  EXPECT_EQ(DesktopExecLine({"/opt/a b/run", "x"}, "%f"), "\"/opt/a b/run\" x %f");
}

TEST(DesktopEntry, ValuesCannotAddKeys) {
  // The line break becomes a backslash and an n, so "Exec=evil" stays inside Name. Value escaping
  // comes on top of Exec quoting, so its backslash is doubled.
  const std::string text = DesktopEntryText({{"Name", "x\nExec=evil"}, {"Exec", "\"a\\$b\""}});
  EXPECT_EQ(text, "[Desktop Entry]\nName=x\\nExec=evil\nExec=\"a\\\\$b\"\n");
}

TEST(DesktopEntry, FileComponentStaysInItsFolder) {
  EXPECT_EQ(DesktopFileComponent("a/../b\n"), "a_.._b_");
  EXPECT_EQ(DesktopFileComponent(".."), "");
  EXPECT_EQ(DesktopFileComponent(""), "");
  EXPECT_EQ(DesktopFileComponent("My Tool"), "My Tool");
}
