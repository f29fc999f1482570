#pragma once

#include <QString>

// A file name a save panel may propose from record text or a date: "/", "\", ":" and control
// characters become "-", and leading dots go, so the name never leaves the chosen folder, hides
// itself or trips the panel. Text inside the files is never changed this way.
QString proposedFileName(const QString &text);
