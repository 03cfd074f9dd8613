#pragma once
// The line break of the texts the program shows in its boxes and labels,
// and of the summaries it builds for them.
#include <QString>

inline const QString kCrLf = QStringLiteral("\r\n");
