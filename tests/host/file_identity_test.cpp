// Paths told apart by the file they name, not by how they are spelled.
#include "FileIdentity.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class FileIdentityTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directory(folder / "sub");
    std::ofstream(folder / "take.wav") << "the same bytes";
    std::ofstream(folder / "copy.wav") << "the same bytes";
    fs::create_symlink("take.wav", folder / "link.wav");
    fs::create_symlink("link.wav", folder / "linked-link.wav");
    fs::create_hard_link(folder / "take.wav", folder / "sub" / "hard.wav");
    fs::create_directory_symlink("..", folder / "sub" / "up");
    fs::create_symlink("missing.wav", folder / "dangling.wav");
  }

  std::optional<FileIdentity> of(const std::string& name) const { return FileIdentity::of((folder / name).string()); }

  const ScratchFolder scratch{"file-identity-test"};
  const fs::path folder = scratch.path();
};

TEST_F(FileIdentityTest, EverySpellingOfAFileIsThatFile)
{
  const std::optional<FileIdentity> take = of("take.wav");
  ASSERT_TRUE(take);
  for (const char* spelling : {"./take.wav", "sub/../take.wav", "link.wav", "linked-link.wav", "sub/hard.wav",
                               "sub/up/take.wav", "sub/up/sub/up/link.wav"})
  {
    const std::optional<FileIdentity> other = of(spelling);
    ASSERT_TRUE(other) << spelling;
    EXPECT_TRUE(*other == *take) << spelling;
  }
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_TRUE(FileIdentity::of("take.wav") == take);
  EXPECT_TRUE(FileIdentity::of((folder / "take.wav").string()) == take);
}

TEST_F(FileIdentityTest, OtherFilesAndMissingOnesAreNotIt)
{
  const std::optional<FileIdentity> take = of("take.wav");
  ASSERT_TRUE(take);
  ASSERT_TRUE(of("copy.wav"));
  EXPECT_TRUE(*of("copy.wav") != *take) << "the same bytes in another file";
  EXPECT_TRUE(*of("sub") != *take);
  for (const char* missing : {"new.wav", "dangling.wav", "no/such/take.wav", "take.wav/inside"})
  {
    EXPECT_FALSE(of(missing)) << missing;
  }
  EXPECT_FALSE(FileIdentity::of(""));
}

}  // namespace
