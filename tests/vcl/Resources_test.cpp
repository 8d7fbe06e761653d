/*
 * Looks up resources in loaded libraries by name or id together with a kind, and turns icon
 * resources into handles that can be described. The fixture loads two libraries: one carries the
 * resources, the other only depends on it. That pair shows that a lookup stays within the table of
 * the module it is given.
 */
#include "rtl/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "vcl/Graphics.h"

namespace {

const String ModuleDir = VCL_MODULE_DIR;

// A file that can't be opened gives an empty vector, so a comparison with real resource data then
// fails.
std::vector<unsigned char> FileBytes(const char* Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Sample = LoadLibrary(ModuleDir + "/VclSample.dll");
    Plain = LoadLibrary(ModuleDir + "/VclPlain.dll");
    ASSERT_TRUE(Sample && Plain) << LastLibraryError();
  }
  void TearDown() override {
    FreeLibrary(Plain);
    FreeLibrary(Sample);
  }
  HMODULE Sample = nullptr;
  HMODULE Plain = nullptr;
};

TEST_F(ResourcesTest, FoundByNameOrIdAndKind) {
  const TResource* Bitmap = FindResource(Sample, 7, RT_BITMAP);
  ASSERT_NE(Bitmap, nullptr);
  // Data and Size have to cover the resource exactly, since the bytes are compared with the whole
  // source file.
  EXPECT_EQ(std::vector<unsigned char>(Bitmap->Data, Bitmap->Data + Bitmap->Size),
            FileBytes(VCL_SAMPLE_BITMAP));
  // Names match in any case: picture and Picture, or Icon1 and ICON1, mean the same resource.
  EXPECT_NE(FindResource(Sample, "picture", RT_BITMAP), nullptr);
  EXPECT_NE(FindResource(Sample, "Icon1", RT_GROUP_ICON), nullptr);

  struct Missing {
    const char* Name;
    Integer Id;
    TResourceKind Kind;
  } Cases[] = {
      {"ICON1", 0, RT_BITMAP},  // another kind
      {nullptr, 8, RT_BITMAP},  // another id
      {"7", 0, RT_BITMAP},      // an id is no name
      {"Picture", 0, RT_GROUP_ICON},
  };
  for (const Missing& C : Cases) {
    // A null Name selects the lookup by id; otherwise the id is ignored.
    const TResource* Found =
        C.Name ? FindResource(Sample, C.Name, C.Kind) : FindResource(Sample, C.Id, C.Kind);
    EXPECT_EQ(Found, nullptr) << (C.Name ? C.Name : "") << C.Id;
  }
}

TEST_F(ResourcesTest, ADependencysTableIsNotTheModules) {
  EXPECT_EQ(FindResource(Plain, "ICON1", RT_GROUP_ICON), nullptr);
  EXPECT_EQ(FindResource(HInstance(), "ICON1", RT_GROUP_ICON), nullptr);
  EXPECT_EQ(LoadIcon(Plain, "ICON1"), HICON(0));
}

TEST_F(ResourcesTest, IconIsSharedAndDescribesItsImage) {
  HICON Icon = LoadIcon(Sample, "ICON1");
  ASSERT_NE(Icon, HICON(0));
  // A second load, even with the name in another case, returns the same handle and not a copy.
  EXPECT_EQ(LoadIcon(Sample, "icon1"), Icon);
  TIconImage Image{};
  ASSERT_TRUE(GetIconImage(Icon, Image));
  EXPECT_EQ(Image.Width, 16);
  EXPECT_EQ(Image.Height, 16);
  EXPECT_EQ(Image.BitCount, 32);
  // A handle that LoadIcon never gave out is refused.
  EXPECT_FALSE(GetIconImage(Icon + 1000, Image));
  EXPECT_EQ(LoadIcon(Sample, "ICON2"), HICON(0));
  // An icon resource whose bytes are a bitmap.
  EXPECT_EQ(LoadIcon(Sample, "Broken"), HICON(0));
}

}  // namespace
