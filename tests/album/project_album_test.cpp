#include <gtest/gtest.h>

#include "album/ProjectAlbum.h"

namespace {

const std::vector<std::string> kStyles = {"", "arrow", "round"};

// A project of pictures a.jpg, b.jpg, ... with the style indexes `styles`.
PictureList Project(const std::vector<std::string>& styles) {
  PictureList list;
  for (size_t i = 0; i < styles.size(); ++i) {
    const std::string path = std::string(1, static_cast<char>('a' + i)) + ".jpg";
    if (i == 0)
      list.Record(1).Path = path;
    else
      list.Insert(static_cast<int>(i) + 1, path);
    list.Record(static_cast<int>(i) + 1).Title = "title " + path;
    list.Record(static_cast<int>(i) + 1).ButtonStyle = styles[i];
  }
  return list;
}

TEST(ProjectAlbum, PagesInAlbumOrderWithTheirStylesNamed) {
  PictureList list = Project({"1", "", "0", " 0 ", " 2 "});
  list.SwapOrders(1, 5);
  AlbumOptions options;
  options.Small = true;
  options.BlankTitle = "today";
  const ProjectAlbum project = AlbumOfProject(list, kStyles, options);
  ASSERT_EQ(project.Problem, "");
  const std::vector<std::string> paths = {"e.jpg", "b.jpg", "c.jpg", "d.jpg", "a.jpg"};
  const std::vector<std::optional<std::string>> styles = {"round", std::nullopt, std::nullopt, std::nullopt, "arrow"};
  ASSERT_EQ(project.Album.Pages.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(project.Album.Pages[i].Path, paths[i]) << i;
    EXPECT_EQ(project.Album.Pages[i].Title, "title " + paths[i]) << i;
    EXPECT_EQ(project.Album.Pages[i].Style, styles[i]) << i;
  }
  EXPECT_TRUE(project.Album.Options.Small);
  EXPECT_EQ(project.Album.Options.BlankTitle, "today");
}

TEST(ProjectAlbum, OnlyThePlaceholderMakesNoPages) {
  const ProjectAlbum project = AlbumOfProject(PictureList(), kStyles, {});
  EXPECT_EQ(project.Problem, "");
  EXPECT_TRUE(project.Album.Pages.empty());
}

TEST(ProjectAlbum, StyleIndexNotInTheListIsTheProblem) {
  for (const char* index : {"3", "7", "x", "1x", "-1"}) {
    const ProjectAlbum project = AlbumOfProject(Project({"1", index}), kStyles, {});
    EXPECT_EQ(project.Problem, "The button style " + std::string(index) + " is not in the list of styles.") << index;
  }
}

}  // namespace
