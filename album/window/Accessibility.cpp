/*
 * Gives the window's controls screen-reader names and descriptions, looked up by object name, and
 * builds the spoken name of a film-strip thumbnail.
 */
#include "album/window/Accessibility.h"

#include <QWidget>

namespace {

struct Description {
  const char* Control;
  const char* Name;
  const char* Text;
};

// Each Control must equal a widget's objectName in the window; a name with no such widget is
// skipped without notice.
const Description Descriptions[] = {
    {"picMain", "Film strip", "The album's pictures, seven at a time; arrow keys move along it, Ctrl+arrow moves a picture"},
    {"cmdPrevious", "Earlier pictures", "Scrolls the film strip one picture back"},
    {"cmdNext", "Later pictures", "Scrolls the film strip one picture on"},
    {"picObj", "Preview", "The selected picture"},
    {"cmdAddFile", "Add pictures", "Adds picture files after the selected picture (Ctrl+O)"},
    {"cmdAddDirectory", "Add folder", "Adds the pictures of a folder (Ctrl+Shift+O)"},
    {"cmdChangeFile", "Change picture", "Replaces the selected picture by another file"},
    {"cmdDeleteFile", "Delete picture", "Removes the selected picture from the album (Delete)"},
    {"cmdPre", "Move earlier", "Moves the selected picture one place earlier (Ctrl+Left)"},
    {"cmdNext1", "Move later", "Moves the selected picture one place later (Ctrl+Right)"},
    {"cmdOutput", "Choose where to save", "Chooses the file the album is saved as"},
    {"cmdPreview", "Preview", "Plays the album saved at the path shown in the browser, from its page"},
    {"cmdHelp", "Help", "Opens the help page in the browser"},
    {"cmdMake", "Create Album", "Makes the album from the pictures"},
    {"cmdExit", "Exit", "Closes the window"},
};

}  // namespace

void DescribeControls(QWidget& window) {
  for (const Description& d : Descriptions) {
    // findChild searches all descendants, not only direct children, and uses the first widget with
    // that object name.
    if (QWidget* control = window.findChild<QWidget*>(d.Control)) {
      control->setAccessibleName(d.Name);
      control->setAccessibleDescription(d.Text);
    }
  }
}

// ThumbnailName(2, 5, "Beach") gives "Picture 2 of 5, Beach", and an empty title gives "Picture 2
// of 5". The numbers are printed as given, without any range check.
std::string ThumbnailName(int order, int count, const std::string& title) {
  std::string name = "Picture " + std::to_string(order) + " of " + std::to_string(count);
  return title.empty() ? name : name + ", " + title;
}
