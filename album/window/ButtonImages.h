#pragma once

#include <QIcon>
#include <QPixmap>

// The images of the window's picture buttons and its icon, drawn here.
enum class ButtonImage { AddFile, AddDirectory, ChangeFile, DeleteFile, MoveEarlier, MoveLater, Help, Make, Exit, Preview };

QPixmap MakeButtonImage(ButtonImage image);
QIcon MakeWindowIcon();
