#pragma once
// What the desktop knows the window by: the id of its desktop entry (the entry's file name without
// ".desktop"), which also names its icon in the icon theme.
#include <QIcon>
#include <QString>

namespace lumenor {

QString DesktopEntryId();
// The theme's icon of that name when it is installed, else the same PNG icons built in.
QIcon ProgramIcon();
// Gives the application the entry's id (the window's app id and class on the desktop) and the icon.
void SetDesktopIdentity();

}  // namespace lumenor
