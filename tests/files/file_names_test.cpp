// Tests of the file-name rules Load and Save share: the default extension,
// the final ".", bare drives, the kind by extension, the backup name and the
// temporary name of a save.
#include "files/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace plix {
namespace {

TEST(FileNames, DefaultExtension) {
  struct Case {
    const char* typed;
    const char* ext;
    const char* want;
  } cases[] = {
      {"BUDGET", "CAL", "BUDGET.CAL"},   // no "." gets the default extension
      {"BUDGET", ".CAL", "BUDGET.CAL"},  // a leading "." of the setting is no second dot
      {"BUDGET.", "CAL", "BUDGET"},      // a final "." means no extension
      {"BUDGET.", "", "BUDGET"},
      {"BUDGET.TXT", "CAL", "BUDGET.TXT"},  // an extension of its own stays
      {"BUDGET", "", "BUDGET"},             // no default set
      {"A:BUDGET", "CAL", "A:BUDGET.CAL"},
      {"SUB.DIR\\BUDGET", "CAL", "SUB.DIR\\BUDGET.CAL"},  // a dot in a directory does not count
      {"A.B.C", "CAL", "A.B.C"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withDefaultExtension(c.typed, c.ext), c.want) << c.typed << " / " << c.ext;
}

TEST(FileNames, BareDrives) {
  EXPECT_TRUE(isBareDrive(""));
  EXPECT_TRUE(isBareDrive("A:"));
  EXPECT_TRUE(isBareDrive("C:"));
  EXPECT_FALSE(isBareDrive("A:X"));
  EXPECT_FALSE(isBareDrive("AB"));
  EXPECT_FALSE(isBareDrive("A"));
}

TEST(FileNames, KindByExtension) {
  struct Case {
    const char* name;
    bool forLoad;
    FileKind want;
  } cases[] = {
      {"X.DIF", false, FileKind::kDif},
      {"X.WS", false, FileKind::kMailMerge},
      {"X.CSV", false, FileKind::kCsv},
      {"X.CSV", true, FileKind::kCsv},
      {"X.HDR", true, FileKind::kDatabase},
      {"X.HDR", false, FileKind::kSheet},
      {"X.CAL", true, FileKind::kSheet},
      {"X", true, FileKind::kSheet},
      {"X.DIFF", false, FileKind::kSheet},
      {"X.WS.DIF", true, FileKind::kSheet},  // after the first "."
      {"DIF", true, FileKind::kSheet},
      {"A:\\X.DIF", true, FileKind::kDif},
      {"X.XLSX", true, FileKind::kWorkbook},
      {"X.XLSX", false, FileKind::kWorkbook},
      {"X.XLS", true, FileKind::kSheet},
  };
  for (const Case& c : cases) EXPECT_EQ(fileKindOf(c.name, c.forLoad), c.want) << c.name;
  EXPECT_EQ(kindWords(FileKind::kDif), "DIF file");
  EXPECT_EQ(kindWords(FileKind::kMailMerge), "Mail-merge file");
  EXPECT_EQ(kindWords(FileKind::kDatabase), "database file");
  EXPECT_EQ(extensionOf("A.B.C"), "B.C");
  EXPECT_EQ(extensionOf("ABC"), "");
}

TEST(FileNames, BackupName) {
  EXPECT_EQ(backupName("BUDGET.CAL"), "BUDGET.BAK");
  EXPECT_EQ(backupName("BUDGET"), "BUDGET.BAK");
  EXPECT_EQ(backupName("A.B.C"), "A.BAK");
  EXPECT_EQ(backupName("A:\\SUB.DIR\\ONE"), "A:\\SUB.DIR\\ONE.BAK");
  EXPECT_EQ(backupName("C:ONE.X"), "C:ONE.BAK");
}

TEST(FileNames, ARecoveredSheetKeepsItsOwnName) {
  const struct {
    const char* loaded;
    const char* defaultExt;
    const char* name;
  } cases[] = {
      {"MY.RCV", "", "MY.CAL"},
      {"B:\\WORK\\MY.RCV", "", "B:\\WORK\\MY.CAL"},
      {"MY.RCV", "SHT", "MY.SHT"},
      {"MY.CAL", "", "MY.CAL"},
      {"UNTITLED.RCV", "", "UNTITLED.CAL"},
      {"MY.rcv", "", "MY.CAL"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sheetNameOfLoaded(c.loaded, c.defaultExt), c.name) << c.loaded;
}

TEST(FileNames, DefaultDrivePrefix) {
  EXPECT_EQ(defaultDrivePrefix(""), "");
  EXPECT_EQ(defaultDrivePrefix("B"), "B:");
  EXPECT_EQ(defaultDrivePrefix("b:"), "B:");
  EXPECT_EQ(defaultDrivePrefix("1"), "");
  EXPECT_EQ(trimmedName("  ONE  "), "ONE");
}

}  // namespace
}  // namespace plix
