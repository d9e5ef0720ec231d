/*
 * Checks AlbumOfProject. It turns each project picture's style index into that style's name from
 * the given list, keeps paths, titles and options as they are, and reports an index outside the
 * list in Problem.
 */
#include <gtest/gtest.h>

#include "album/ProjectAlbum.h"

namespace {

// Index 0 names "arrow" and index 1 names "round".
const std::vector<std::string> kStyles = {"arrow", "round"};

TEST(ProjectAlbum, PagesInTheProjectsOrderWithTheirStylesNamed) {
  const std::vector<ProjectPicture> pictures = {
      {"e.jpg", "title e", 1}, {"b.jpg", "", std::nullopt}, {"c.jpg", "title c", 0}, {"a.jpg", "  ", std::nullopt}};
  AlbumOptions options;
  options.Small = true;
  options.BlankTitle = "today";
  const ProjectAlbum project = AlbumOfProject(pictures, kStyles, options);
  ASSERT_EQ(project.Problem, "");
  const std::vector<AlbumPage> pages = {
      {"e.jpg", "title e", "round"}, {"b.jpg", "", std::nullopt}, {"c.jpg", "title c", "arrow"},
      {"a.jpg", "  ", std::nullopt}};
  ASSERT_EQ(project.Album.Pages.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(project.Album.Pages[i].Path, pages[i].Path) << i;
    EXPECT_EQ(project.Album.Pages[i].Title, pages[i].Title) << i;
    EXPECT_EQ(project.Album.Pages[i].Style, pages[i].Style) << i;
  }
  EXPECT_TRUE(project.Album.Options.Small);
  EXPECT_EQ(project.Album.Options.BlankTitle, "today");
}

TEST(ProjectAlbum, OnlyThePlaceholderMakesNoPages) {
  // A lone picture with an empty path is the placeholder: no pages, and no problem despite its
  // title and style.
  const ProjectAlbum project = AlbumOfProject({ProjectPicture{"", "kept title", 1}}, kStyles, {});
  EXPECT_EQ(project.Problem, "");
  EXPECT_TRUE(project.Album.Pages.empty());
}

TEST(ProjectAlbum, StyleNotInTheListIsTheProblem) {
  // 2 is one past the end of the two-style list, and -1 is before its start.
  for (const int style : {2, 7, -1}) {
    const ProjectAlbum project = AlbumOfProject({{"a.jpg", "", 0}, {"b.jpg", "", style}}, kStyles, {});
    EXPECT_EQ(project.Problem, "The button style " + std::to_string(style) + " is not in the list of styles.") << style;
  }
}

}  // namespace
