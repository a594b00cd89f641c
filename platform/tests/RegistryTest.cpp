/*
 * Checks a registry kept in an INI file in the user's config folder. Values are read and written
 * under the key opened last, so a key has to be opened first. Objects share their data through the
 * store, which is why several tests write with one object and check with a fresh one.
 */
#include "platform/Registry.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

TEST(Registry, StoreLivesInTheUsersConfigFolder) {
  EXPECT_EQ(Registry::StoreFile(), TestHome() / ".config" / "QuarnDesign" / "registry.ini");
}

TEST(Registry, ValuesWrittenByOneObjectAreSeenByAFreshOne) {
  {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\QuarnDesign\\DNA Welto", true));
    EXPECT_TRUE(reg.WriteString("App data path", "/home/u/.config/DNA Welto/"));
    EXPECT_TRUE(reg.WriteInteger("Runs", 3));
    EXPECT_TRUE(reg.WriteBool("Ok", true));
    // The empty name stands for the default value of the key.
    EXPECT_TRUE(reg.WriteString("", "default value"));
  }
  Registry other; // as a second process would
  // Without a leading backslash a path is relative to the open key; here none is open, so it
  // starts at the root.
  ASSERT_TRUE(other.OpenKeyReadOnly("software\\quarndesign\\dna welto"));
  EXPECT_EQ(other.ReadString("APP DATA PATH"), "/home/u/.config/DNA Welto/");
  EXPECT_EQ(other.ReadInteger("Runs"), 3);
  EXPECT_TRUE(other.ReadBool("Ok"));
  EXPECT_EQ(other.ReadString(""), "default value");
  EXPECT_EQ(other.ReadString("Missing", "dflt"), "dflt");
  // The section name is the path without its leading backslash, in the spelling used when it was
  // written.
  EXPECT_NE(ReadFileBytes(Registry::StoreFile()).find("[Software\\QuarnDesign\\DNA Welto]\r\n"),
            std::string::npos);
}

TEST(Registry, MissingKeysOpenOnlyWithCreate) {
  Registry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Nothing", false));
  EXPECT_EQ(reg.ReadString("x", "d"), "d");
  EXPECT_FALSE(reg.WriteString("x", "1")); // no key open
  EXPECT_TRUE(reg.OpenKey("Software\\Empty", true));
  // A key made without values must exist for other objects too.
  EXPECT_TRUE(Registry().KeyExists("\\Software\\Empty"));
  reg.CloseKey();
  // "Software" was never created by itself; it exists through its sub-key. CloseKey above makes
  // the path start at the root again.
  ASSERT_TRUE(reg.OpenKey("Software", false));
  EXPECT_TRUE(reg.OpenKey("Empty", false)); // relative to the open key
  EXPECT_EQ(reg.CurrentPath(), "Software\\Empty");
}

TEST(Registry, ListsSubKeysOnce) {
  Registry reg;
  for (const char* key :
       {"Software\\NCBI\\blast-2.9.0+", "Software\\NCBI\\blast-2.12.0+",
        "Software\\NCBI\\BLAST-2.12.0+\\Paths", "Software\\NCBI\\other\\deep", "Software\\Other"}) {
    // The key of the previous round is still open, so without the leading backslash each path
    // would be added below it.
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + key, true));
    ASSERT_TRUE(reg.WriteString("v", "1"));
  }
  Registry fresh;
  ASSERT_TRUE(fresh.OpenKeyReadOnly("Software\\NCBI"));
  // The path in capitals differs from the second key only in case, so it adds no name. "other"
  // comes from "other\deep", and names keep the order of creation.
  EXPECT_EQ(fresh.GetKeyNames(),
            (std::vector<std::string>{"blast-2.9.0+", "blast-2.12.0+", "other"}));
  EXPECT_TRUE(fresh.OpenKeyReadOnly("other")); // exists only through its sub-key
  EXPECT_TRUE(fresh.GetValueNames().empty());
}

TEST(Registry, DeleteValueAndKeyWithSubKeys) {
  Registry reg;
  ASSERT_TRUE(reg.OpenKey("A\\B\\C", true));
  ASSERT_TRUE(reg.WriteString("v", "1"));
  ASSERT_TRUE(reg.OpenKey("\\A\\B", true));
  ASSERT_TRUE(reg.WriteString("w", "2"));
  EXPECT_TRUE(reg.DeleteValue("W"));
  // The call before removed "w" despite the other case, so there is nothing left to delete.
  EXPECT_FALSE(reg.DeleteValue("w"));
  EXPECT_FALSE(reg.ValueExists("w"));
  // Takes the sub-key C with it, so the second delete finds no key. The root itself cannot be
  // deleted.
  EXPECT_TRUE(reg.DeleteKey("\\A\\B"));
  EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
  EXPECT_FALSE(reg.DeleteKey("\\A\\B"));
  EXPECT_FALSE(reg.DeleteKey("\\"));
}

TEST(Registry, MachineHivesAreEmptyAndReadOnly) {
  for (RootKey root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) {
    Registry reg(root);
    // Refused even though creating is asked for, so no key is open for the calls below.
    EXPECT_FALSE(reg.OpenKey("Software\\QuarnDesign", true));
    EXPECT_FALSE(reg.WriteString("x", "1"));
    EXPECT_EQ(reg.ReadString("x", "dflt"), "dflt");
    EXPECT_FALSE(reg.ReadBool("x", false));
    EXPECT_FALSE(reg.DeleteKey("Software"));
  }
  // None of the refused calls may create the store file.
  EXPECT_FALSE(std::filesystem::exists(Registry::StoreFile()));
}
