#pragma once

#include <string>

class QWidget;

// Gives screen readers a name and a description for each of the window's controls
// that shows only a picture or a sign (found by their object names).
void DescribeControls(QWidget& window);

// What a thumbnail is announced as: "Picture 3 of 12, The beach" (without the comma
// and title when it has none).
std::string ThumbnailName(int order, int count, const std::string& title);
